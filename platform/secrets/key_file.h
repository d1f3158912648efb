#pragma once
// The file of a user's secret key: 32 random bytes, made exclusively with
// mode 0600 and never through a link, and read only when it still is a
// regular file of this user that nobody else may read or write.
#include <array>
#include <filesystem>
#include <optional>

namespace kelmo {

using SecretKey = std::array<unsigned char, 32>;

// nullopt when the file does not exist; throws SecretError when it is refused
// or cannot be read.
std::optional<SecretKey> readKeyFile(const std::filesystem::path& path);

// Reads the key, or makes a new one when there is none. Throws SecretError.
SecretKey readOrMakeKeyFile(const std::filesystem::path& path);

} // namespace kelmo
