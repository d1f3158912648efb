#pragma once

// What a program killed in the middle of a save or a download leaves behind:
// the temporary file of a writer that never ended, made by a child process
// that dies while writing.
#include "platform/files/whole_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmo::test {

inline void leaveStaleTemporary(const std::filesystem::path& target) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* killed = new WholeFileWriter(target);
        killed->write(std::string(100000, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

} // namespace kelmo::test
