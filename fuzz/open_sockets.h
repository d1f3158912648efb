#pragma once
// No fuzz target may open a socket: whatever an input says, nothing may
// reach or listen on a network. A target counts the sockets of the process
// once it is set up and checks after each input that no new one is open.
#include <filesystem>
#include <string>
#include <system_error>

namespace kelmo::fuzz {

inline int openSockets() {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with("socket:"))
            ++count;
    }
    return count;
}

} // namespace kelmo::fuzz
