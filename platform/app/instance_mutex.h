#pragma once
// The system-wide name that lets one program of the system run per computer.
// It is an abstract Unix-domain socket name: the kernel frees it when the
// process ends, however it ends (no stale lock after a crash), and it belongs
// to the network namespace, so programs in different network namespaces of one
// machine count as different computers, as they do on the network.
#include <memory>
#include <string>

namespace kelmo {

class InstanceMutex {
public:
    explicit InstanceMutex(int socket) : socket_(socket) {}
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

private:
    int socket_;
};

// The held name, or null when another process holds it or it cannot be made.
std::unique_ptr<InstanceMutex> CreateInstanceMutex(const std::string& name);

} // namespace kelmo
