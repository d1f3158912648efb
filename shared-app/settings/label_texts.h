#pragma once
// How a label file's colour texts are matched to the colour names of the
// class library ("clWindow", "CLRED"): equal but for the case of the letters
// A to Z. A label's own text is the name of its section (see section_names.h).
#include "platform/text/ascii_case.h"

#include <string_view>

namespace kelmo {

inline bool sameColorName(std::string_view a, std::string_view b) {
    return equalIgnoringAsciiCase(a, b);
}

} // namespace kelmo
