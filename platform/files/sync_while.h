#pragma once
#include "platform/files/whole_file.h"

#include <future>
#include <utility>

namespace kelmo {

// Runs the work while the writer's bytes are synced on a thread of its own,
// which has ended when this returns, however it returns: the time of the two
// together is the longer one's, not their sum. Throws what the work throws,
// else the FileError of the sync.
template <typename Work> auto syncWhile(WholeFileWriter& writer, Work&& work) {
    std::future<void> synced = std::async(std::launch::async, [&writer] { writer.sync(); });
    auto result = [&] {
        try {
            return std::forward<Work>(work)();
        } catch (...) {
            synced.wait();
            throw;
        }
    }();
    synced.get();
    return result;
}

} // namespace kelmo
