/*
 * Reads a user's secret key from a file, or makes that file with fresh random bytes.
 * readOrMakeKeyFile() tries to read, then to make, then to read once more; each attempt yields the
 * key, returns nullopt to pass on to the next, or throws SecretError. A file that fails a check is
 * refused and not replaced.
 */
#include "platform/secrets/key_file.h"

#include "platform/secrets/secret_protector.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/rand.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {
namespace {

[[noreturn]] void refuse(const std::string& what, const std::filesystem::path& path) {
    throw SecretError(what + ": " + path.string());
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw SecretError(what + " " + path.string() + ": " + std::strerror(error));
}

// Closes the descriptor on the way out of a scope, exceptions included; -1 means that there is
// nothing to close.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// read() may deliver less than asked for, hence the loop; a file that ends before size bytes
// counts as a failure.
bool readExactly(int fd, unsigned char* to, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::read(fd, to, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeExactly(int fd, const unsigned char* from, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, from, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        from += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

std::optional<SecretKey> makeKeyFile(const std::filesystem::path& path) {
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (file.fd < 0) {
        if (errno == EEXIST)
            return std::nullopt; // made meanwhile, or a link planted there: read() decides
        fail("Cannot create the key file", path, errno);
    }
    SecretKey key;
    // The mode is set outright: a strict umask must not leave the owner
    // unable to read the key back.
    const bool written = RAND_bytes(key.data(), int(key.size())) == 1 &&
                         ::fchmod(file.fd, 0600) == 0 &&
                         writeExactly(file.fd, key.data(), key.size()) && ::fsync(file.fd) == 0;
    // Kept now, because the close() below may change errno.
    const int error = errno;
    // Closed by hand, as close() can still report a write error; the -1 then keeps the destructor
    // from closing the same number again.
    const int closed = ::close(file.fd);
    file.fd = -1;
    if (!written || closed != 0) {
        ::unlink(path.c_str());
        fail("Cannot write the key file", path, written ? errno : error);
    }
    return key;
}

} // namespace

std::optional<SecretKey> readKeyFile(const std::filesystem::path& path) {
    // O_NONBLOCK keeps open() from waiting on a FIFO without a writer; the S_ISREG test then
    // refuses it.
    Fd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        if (errno == ELOOP)
            refuse("The key file is a link", path);
        fail("Cannot open the key file", path, errno);
    }
    struct stat status {};
    // Asks the open descriptor and not the path, so the checks apply to the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(file.fd, &status) != 0)
        fail("Cannot read the key file", path, errno);
    if (!S_ISREG(status.st_mode))
        refuse("The key file is not a regular file", path);
    if (status.st_uid != ::geteuid())
        refuse("The key file belongs to another user", path);
    if ((status.st_mode & 077) != 0)
        refuse("The key file may be read or changed by other users", path);
    SecretKey key;
    unsigned char extra;
    // The extra read must meet the end of the file, which catches one that has grown since
    // fstat().
    if (status.st_size != off_t(key.size()) || !readExactly(file.fd, key.data(), key.size()) ||
        ::read(file.fd, &extra, 1) != 0)
        refuse("The key file is damaged", path);
    return key;
}

SecretKey readOrMakeKeyFile(const std::filesystem::path& path) {
    if (std::optional<SecretKey> key = readKeyFile(path))
        return *key;
    if (std::optional<SecretKey> key = makeKeyFile(path))
        return *key;
    // Reached when a file appeared after the first attempt; it goes through the same checks.
    if (std::optional<SecretKey> key = readKeyFile(path))
        return *key;
    refuse("The key file vanished while it was made", path);
}

} // namespace kelmo
