#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmo {

// Base64 with the standard alphabet and "=" padding, as published for MIME.
// The text is written as one line.
std::string base64Encode(std::string_view bytes);

// Line breaks in the text are ignored; anything else that is not Base64 makes
// the text invalid (nullopt).
std::optional<std::string> base64Decode(std::string_view text);

} // namespace kelmo
