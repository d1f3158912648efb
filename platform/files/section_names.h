#pragma once
// How the profile files compare the names of their sections and keys: equal
// ignoring case, for every letter of the code page the text is kept in (so
// two resources whose names differ only in case share one section of a
// calendar file, and two labels one section of a label file).
#include <string>
#include <string_view>

namespace kelmo {

bool sameSectionName(std::string_view a, std::string_view b);

// The name with its case folded: two names are the same section name exactly
// when their folded names are equal, so that names can be looked up.
std::string foldedSectionName(std::string_view name);

} // namespace kelmo
