#pragma once
// Files are read and written whole. Writing replaces the old file atomically:
// the bytes go to a temporary file beside it, every write is counted, the data
// is synced to the disk and only then renamed over the old file. A failure at
// any step leaves the old file as it was.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelmo {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes, or nullopt when it does not exist. Throws FileError when
// it exists but cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Throws FileError naming the step and the system's reason. A file without any
// write permission bit counts as read-only and is not replaced.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace kelmo
