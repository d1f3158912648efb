/*
 * Saves and loads whole files through POSIX calls. A save goes to a fresh temporary file in the
 * target's folder, is synced and closed, and only then renamed over the target, so that whoever
 * opens that name finds either the old content or the new. A failed write, sync, close or rename
 * removes the temporary file before throwing. A load takes regular files only and reads until the
 * end of the file instead of relying on the reported size.
 */
#include "calendar-store/stream/file_io.h"

#include "calendar-store/stream/stream_error.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {
namespace {

[[noreturn]] void Fail(const char* text, const std::string& fileName) {
    throw StreamError(FileErrorText(text, fileName));
}

// Creates a new file beside the target under a name no other writer uses.
int CreateTemporary(const std::string& fileName, std::string& temporaryName) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryName =
            fileName + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        // O_EXCL makes the call fail when the name exists, perhaps left by an earlier process with
        // the same ID; only then is the next counter value tried.
        const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // May accept fewer bytes than asked, so the loop goes on from the count reached; an
        // interruption by a signal is retried, not reported.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no error.
void SyncFolderOf(const std::string& fileName) {
    const std::filesystem::path parent = std::filesystem::path(fileName).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void WriteFileReplacing(const std::string& fileName, const std::string& bytes) {
    std::string temporaryName;
    const int fd = CreateTemporary(fileName, temporaryName);
    if (fd < 0)
        Fail(errors::CannotCreateFile, fileName);

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(fileName.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);

    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Closed even when the write failed, so that the descriptor is not leaked, and checked because
    // some file systems report a write error only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporaryName.c_str());
        throw StreamError(errors::StreamWriteError);
    }
    if (::rename(temporaryName.c_str(), fileName.c_str()) != 0) {
        ::unlink(temporaryName.c_str());
        Fail(errors::CannotCreateFile, fileName);
    }
    SyncFolderOf(fileName);
}

std::string ReadWholeFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Opening a folder for reading succeeds, so the file type is checked as well.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        Fail(errors::CannotOpenFile, fileName);
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // A full buffer must grow first: a read of 0 bytes returns 0 and would pass for the end. A
        // 10-byte file fills 10, grows the buffer to 4106, reads 0 and is cut back to 10.
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 4096);
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            throw StreamError(errors::StreamReadError);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

} // namespace kelmo
