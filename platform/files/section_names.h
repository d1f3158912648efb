#pragma once
// How the profile files compare the names of their sections and keys: equal
// ignoring case, for every letter of the code page the text is kept in (so
// two resources whose names differ only in case share one section of a
// calendar file, and two labels one section of a label file).
#include <string_view>

namespace kelmo {

bool sameSectionName(std::string_view a, std::string_view b);

} // namespace kelmo
