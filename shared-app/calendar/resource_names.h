#pragma once
// How both programs compare the names of resources where case does not
// count (the group calendar's resources against the transit calendar's, the
// own resource, the manager's rows of users): equal but for the case of the
// letters A to Z. Where a name must be matched exactly, it is compared with ==.
#include "platform/text/ascii_case.h"

#include <string_view>

namespace kelmo {

inline bool sameResourceName(std::string_view a, std::string_view b) {
    return equalIgnoringAsciiCase(a, b);
}

} // namespace kelmo
