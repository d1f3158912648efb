// Text helpers of the engine for 8-bit (Windows-1252) text.
#pragma once

#include <string>
#include <string_view>

namespace kelmo {

// Equal ignoring case, for ASCII and the Windows-1252 accented letters.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace kelmo
