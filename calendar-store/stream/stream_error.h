#pragma once

#include <stdexcept>
#include <string>

namespace kelmo {

// The fixed texts of the calendar stream's failures; callers decide what the
// user sees, so the texts are part of the interface.
namespace errors {
inline constexpr const char* InvalidStreamFormat = "Invalid stream format";
inline constexpr const char* StreamReadError = "Stream read error";
inline constexpr const char* StreamWriteError = "Stream write error";
inline constexpr const char* CannotCreateFile = "Cannot create file %s";
inline constexpr const char* CannotOpenFile = "Cannot open file %s";
} // namespace errors

// Raised by every reader, writer and file operation of the calendar stream.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of a file failure: the text with %s replaced by the file name.
std::string FileErrorText(const char* text, const std::string& fileName);

} // namespace kelmo
