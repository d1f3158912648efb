/*
 * Puts the file name in place of the first %s; a text without one comes back unchanged.
 */
#include "calendar-store/stream/stream_error.h"

namespace kelmo {

std::string FileErrorText(const char* text, const std::string& fileName) {
    std::string message = text;
    const auto at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, fileName);
    return message;
}

} // namespace kelmo
