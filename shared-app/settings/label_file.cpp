/*
 * Moves labels between a file and memory. Reading comes in two forms: one keeps the colour as
 * text, the other converts it and collects a message for each failure. Writing validates all rows
 * in a first pass and opens the file only afterwards, so a bad row cannot leave it half written.
 * Both the converting read and the write judge colours through colorFromText.
 */
#include "shared-app/settings/label_file.h"

#include "platform/files/profile_file.h"
#include "platform/files/section_names.h"
#include "shared-app/settings/label_texts.h"
#include "shared-app/settings/settings_file.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_set>
#include <utility>

namespace kelmo {
namespace {

// The class library's colour names; the system colours are 0xFF000000 plus
// the Windows colour index.
constexpr std::uint32_t kSystem = 0xFF000000u;
// Values are in blue, green, red order, so clRed is 0x0000FF. Two names may share a value, since
// the lookup goes only from name to value. The array size must equal the number of entries: a
// spare element would hold a null name, which cannot become a string_view.
constexpr std::array<std::pair<const char*, std::uint32_t>, 50> kColorNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", kSystem + 0},
    {"clBackground", kSystem + 1},
    {"clActiveCaption", kSystem + 2},
    {"clInactiveCaption", kSystem + 3},
    {"clMenu", kSystem + 4},
    {"clWindow", kSystem + 5},
    {"clWindowFrame", kSystem + 6},
    {"clMenuText", kSystem + 7},
    {"clWindowText", kSystem + 8},
    {"clCaptionText", kSystem + 9},
    {"clActiveBorder", kSystem + 10},
    {"clInactiveBorder", kSystem + 11},
    {"clAppWorkSpace", kSystem + 12},
    {"clHighlight", kSystem + 13},
    {"clHighlightText", kSystem + 14},
    {"clBtnFace", kSystem + 15},
    {"clBtnShadow", kSystem + 16},
    {"clGrayText", kSystem + 17},
    {"clBtnText", kSystem + 18},
    {"clInactiveCaptionText", kSystem + 19},
    {"clBtnHighlight", kSystem + 20},
    {"cl3DDkShadow", kSystem + 21},
    {"cl3DLight", kSystem + 22},
    {"clInfoText", kSystem + 23},
    {"clInfoBk", kSystem + 24},
    {"clHotLight", kSystem + 26},
}};

// Parses into 32 unsigned bits so that system colours fit: "FF000005" gives -16777211, the same
// int as clWindow. A sign, a leftover character or a ninth significant digit makes the text
// invalid.
std::optional<int> hexadecimal(std::string_view digits) {
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    if (digits.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return static_cast<int>(value);
}

// A "]" would end the section header early, and a line break would split it.
bool sectionNameText(const std::string& text) {
    if (text.empty() || text.find(']') != std::string::npos)
        return false;
    // Read as unsigned, because a signed char would make the letters above 0x7F negative and
    // refuse them as control characters.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace

// Names are tried first, then the hexadecimal prefixes, then decimal. Only the decimal form
// tolerates blanks around it: " 255" converts, " $FF" does not.
std::optional<int> colorFromText(const std::string& text) {
    for (const auto& [name, value] : kColorNames) {
        if (sameColorName(text, name))
            return static_cast<int>(value);
    }
    const std::string_view number(text);
    if (number.starts_with('$'))
        return hexadecimal(number.substr(1));
    if (number.starts_with("0x") || number.starts_with("0X"))
        return hexadecimal(number.substr(2));
    return integerFromText(text);
}

LabelFileContent readLabelFile(const std::filesystem::path& path) {
    const ProfileFile file(path);
    LabelFileContent content;
    for (const std::string& section : file.readSections()) {
        // A section without a Color key reads as empty text, which does not convert, so it ends up
        // among the problems.
        const std::string text = file.readString(section, "Color", "");
        if (const std::optional<int> color = colorFromText(text))
            content.labels.push_back({*color, section});
        else
            content.problems.push_back("The colour \"" + text + "\" of the label \"" + section +
                                       "\" is neither a colour name nor a number.");
    }
    return content;
}

// Colours are not checked here, so a row with a damaged one is still returned.
std::vector<LabelRow> readLabelRows(const std::filesystem::path& path) {
    const ProfileFile file(path);
    std::vector<LabelRow> rows;
    for (const std::string& section : file.readSections())
        rows.push_back({section, file.readString(section, "Color", "")});
    return rows;
}

std::vector<EventLabel> writeLabelFile(const std::filesystem::path& path,
                                       const std::vector<LabelRow>& rows) {
    std::vector<EventLabel> labels;
    std::unordered_set<std::string> sections;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const LabelRow& row = rows[index];
        const std::optional<int> color = colorFromText(row.color);
        if (!sectionNameText(row.text) || !color)
            throw LabelRowError(static_cast<int>(index), "An invalid name/color was entered.");
        // insert reports false when the folded name is already held, so the error carries the
        // index of the later of two equal rows.
        if (!sections.insert(foldedSectionName(row.text)).second)
            throw LabelRowError(static_cast<int>(index),
                                "An label with that name already exists. Please try a "
                                "different name.");
        labels.push_back({*color, row.text});
    }
    // Reached only when every row has passed.
    ProfileFile file(path, "", {});
    file.beginUpdate();
    // The colour is stored as given: "clRed" stays a name in the file, while the returned label
    // holds 255.
    for (const LabelRow& row : rows)
        file.writeString(row.text, "Color", row.color);
    file.endUpdate();
    return labels;
}

} // namespace kelmo
