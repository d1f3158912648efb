#pragma once
// Text that is equal but for the case of the letters A to Z. Every other byte,
// accented letters of the code page included, compares exactly.
#include <algorithm>
#include <string_view>

namespace kelmo {

inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return fold(x) == fold(y); });
}

} // namespace kelmo
