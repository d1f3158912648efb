#include "platform/files/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {
namespace {

// A temporary is named after its target, hidden, and marked as ours:
// ".<target>.~kelmo-" and six characters that make it unique.
constexpr std::string_view kTemporaryMark = ".~kelmo-";
constexpr std::size_t kUniqueLength = 6;

bool isTemporaryName(std::string_view name) {
    const std::size_t tail = kTemporaryMark.size() + kUniqueLength;
    return name.size() > tail + 1 && name.front() == '.' &&
           name.substr(name.size() - tail, kTemporaryMark.size()) == kTemporaryMark;
}

[[noreturn]] void throwError(const std::string& what, const std::filesystem::path& path,
                             int error) {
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

private:
    int fd_;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while the open file is the one the path names.
bool stillNamed(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           sameFile(opened, named);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

} // namespace

WholeFileWriter::WholeFileWriter(std::filesystem::path target, std::optional<unsigned> givenMode)
    : target_(std::move(target)) {
    mode_t mode = newFileMode();
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            throwError("Not a regular file:", target_, EISDIR);
        if ((old.st_mode & 0222) == 0)
            throwError("Read-only file", target_, EACCES);
        mode = old.st_mode & 07777;
    }
    if (givenMode)
        mode = static_cast<mode_t>(*givenMode);
    std::string name(1, '.');
    name.append(target_.filename().string()).append(kTemporaryMark);
    // The lock is taken right after the file is made; should a clean-up have
    // removed it in between, another one is made. A file system without locks
    // leaves the temporary unlocked, and the clean-up passes it by.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        std::string pattern = (folderOf(target_) / name).string() + "XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            throwError("Cannot create a temporary file for", target_, errno);
        if (::flock(fd, LOCK_EX) != 0 || stillNamed(fd, pattern)) {
            fd_ = fd;
            temporary_ = pattern;
        } else {
            ::close(fd);
            if (attempt == 3)
                throwError("Cannot lock a temporary file for", target_, EAGAIN);
        }
    }
    if (::fchmod(fd_, mode) != 0)
        fail("Cannot set the mode of", temporary_, errno);
}

WholeFileWriter::~WholeFileWriter() {
    discard();
}

void WholeFileWriter::fail(const std::string& what, const std::filesystem::path& path, int error) {
    discard();
    throwError(what, path, error);
}

void WholeFileWriter::write(std::string_view bytes) {
    if (fd_ < 0)
        throwError("Cannot write after the end of", target_, EBADF);
    size_ += static_cast<std::int64_t>(bytes.size());
    synced_ = false;
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.append(bytes);
        return;
    }
    flush();
    if (bytes.size() < kBufferSize)
        buffer_.append(bytes);
    else
        writeOut(bytes);
}

void WholeFileWriter::flush() {
    writeOut(buffer_);
    buffer_.clear();
}

void WholeFileWriter::writeOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail("Cannot write", temporary_, written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        writtenOut_ += written;
    }
    if (writtenOut_ - writebackFrom_ >= kWritebackStep)
        startWriteback();
}

// Only starts the disk's work, without waiting for it; the sync reports what fails.
void WholeFileWriter::startWriteback() {
    ::sync_file_range(fd_, writebackFrom_, writtenOut_ - writebackFrom_, SYNC_FILE_RANGE_WRITE);
    writebackFrom_ = writtenOut_;
}

void WholeFileWriter::sync() {
    if (fd_ < 0)
        throwError("Cannot write after the end of", target_, EBADF);
    flush();
    if (::fsync(fd_) != 0)
        fail("Cannot sync", temporary_, errno);
    synced_ = true;
}

// The rename comes before the close, so the temporary stays locked until it
// is the target.
void WholeFileWriter::commit() {
    if (!synced_)
        sync();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail("Cannot replace", target_, errno);
    ::close(fd_);
    fd_ = -1;
    // The rename itself is made durable by syncing the folder; a failure here
    // no longer puts the data at risk, so it is not reported.
    const Descriptor folder(::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

void WholeFileWriter::discard() {
    if (fd_ < 0)
        return;
    ::unlink(temporary_.c_str());
    ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throwError("Cannot open", path, errno);
    }
    // Read straight into room for the size the file has now, and on beyond
    // it should the file have grown meanwhile: a calendar of tens of
    // megabytes is neither copied from a buffer nor moved as it grows.
    struct stat info {};
    const std::size_t expected =
        ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) ? std::size_t(info.st_size) : 0;
    std::string bytes(expected + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() + 65536);
        const ssize_t got = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throwError("Cannot read", path, errno);
        if (got == 0) {
            bytes.resize(size);
            return bytes;
        }
        size += static_cast<std::size_t>(got);
    }
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    WholeFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

std::vector<std::string> removeStaleTemporaries(const std::filesystem::path& folder) {
    std::vector<std::string> removed;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryName(name))
            continue;
        const Descriptor fd(
            ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A writer at work holds the lock.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(fd.get(), entry.path()))
            continue;
        if (::unlink(entry.path().c_str()) == 0)
            removed.push_back(name);
    }
    return removed;
}

} // namespace kelmo
