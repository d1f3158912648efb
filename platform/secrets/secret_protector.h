#pragma once
// Protection of stored passwords for the person who stored them: a value is
// sealed with AES-256-GCM under a random key that lives in a file only that
// person can read, in the user's configuration folder. Copied to another
// account or machine, or changed by a single byte, a protected value no
// longer opens.
//
// A protected value is kProtectedMark followed by the Base64 of the nonce,
// the ciphertext and the tag, so it stays one line of plain text in a
// settings file and is told apart from a value stored in clear.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelmo {

class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SecretProtector {
public:
    static constexpr std::string_view kProtectedMark = "kelmo-protected:";

    // keyFile: the key's file; protect() makes it on first use.
    explicit SecretProtector(std::filesystem::path keyFile);
    // The protector of the current user, keyed by a file in userConfigFolder().
    static SecretProtector forCurrentUser();

    static bool isProtected(std::string_view stored);

    // Throws SecretError when the key can neither be read nor made, or when
    // its file is refused (not a regular file of this user readable by
    // nobody else, or a link): a password is never stored unprotected.
    std::string protect(std::string_view plain) const;

    // The plain text of a protected value; empty when it cannot be opened
    // (another key, a changed value, no key or a refused key file). A value
    // without the mark is taken as the secret itself.
    std::string reveal(std::string_view stored) const;

    const std::filesystem::path& keyFile() const { return keyFile_; }

private:
    std::filesystem::path keyFile_;
};

} // namespace kelmo
