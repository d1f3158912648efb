#include "platform/files/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw FileError(what + " " + path.string() + ": " + std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closing reports the last write-back errors, so its result counts.
    int release() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail("Cannot write", path, written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fail("Cannot open", path, errno);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("Cannot read", path, errno);
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    mode_t mode = newFileMode();
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            fail("Not a regular file:", path, EISDIR);
        if ((old.st_mode & 0222) == 0)
            fail("Read-only file", path, EACCES);
        mode = old.st_mode & 07777;
    }

    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string name = ".";
    name.append(path.filename().string()).append(".XXXXXX");
    std::string pattern = (folder / name).string();
    Descriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        fail("Cannot create a temporary file for", path, errno);
    const std::filesystem::path temporary = pattern;
    try {
        if (::fchmod(fd.get(), mode) != 0)
            fail("Cannot set the mode of", temporary, errno);
        writeAll(fd.get(), bytes, temporary);
        if (::fsync(fd.get()) != 0)
            fail("Cannot sync", temporary, errno);
        if (fd.release() != 0)
            fail("Cannot close", temporary, errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            fail("Cannot replace", path, errno);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The rename itself is made durable by syncing the folder; a failure here
    // no longer puts the data at risk, so it is not reported.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace kelmo
