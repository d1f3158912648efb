/*
 * Claims a name for one holder by binding a Unix socket to it: while that socket is open, further
 * attempts get nullptr, and closing it, in the destructor or at process end, frees the name.
 */
#include "platform/app/instance_mutex.h"

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelmo {

InstanceMutex::~InstanceMutex() {
    ::close(socket_);
}

std::unique_ptr<InstanceMutex> CreateInstanceMutex(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte and is not a file.
    if (name.size() + 1 > sizeof address.sun_path)
        return nullptr;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // Zero bytes count in an abstract name, so the length must end it exactly: "abc" gives 2 + 1 +
    // 3 = 6.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<InstanceMutex>(fd);
}

} // namespace kelmo
