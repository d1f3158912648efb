/*
 * Folds names byte by byte through the current code page, in the same way for a direct comparison
 * and for a lookup key.
 */
#include "platform/files/section_names.h"

#include "platform/text/code_page.h"

#include <algorithm>

namespace kelmo {

bool sameSectionName(std::string_view a, std::string_view b) {
    const CodePage& page = CodePage::current();
    // Given both ends, std::equal also compares the lengths, so "Ab" does not match "abc".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
        return page.foldCase(static_cast<unsigned char>(x)) ==
               page.foldCase(static_cast<unsigned char>(y));
    });
}

std::string foldedSectionName(std::string_view name) {
    const CodePage& page = CodePage::current();
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(page.foldCase(static_cast<unsigned char>(c)));
    return folded;
}

} // namespace kelmo
