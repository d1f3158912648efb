#pragma once
// The label file (".\labels.ini" and "*.lf" files): one section per label in
// list order, named by the label's text, with its colour in the key Color as a
// colour name of the class library ("clWindow") or a decimal Windows colour
// value 0x00BBGGRR.
#include "dialogs/context/label_rows.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

struct EventLabel {
    int color;
    std::string caption;
};

struct LabelFileContent {
    std::vector<EventLabel> labels;
    // One text per label whose colour does not convert; that label is left out.
    std::vector<std::string> problems;
};

LabelFileContent readLabelFile(const std::filesystem::path& path);

// The rows of a label file as text, in file order.
std::vector<LabelRow> readLabelRows(const std::filesystem::path& path);

// Checks every row first: a text must be a section name (not empty, no "]",
// no control character) that no other row holds ignoring case, and a colour
// must convert. Then the file is written anew in one replacement. Throws
// LabelRowError for the first bad row (nothing written) and FileError or
// ProfileWriteError when the file cannot be written (the old one stays).
std::vector<EventLabel> writeLabelFile(const std::filesystem::path& path,
                                       const std::vector<LabelRow>& rows);

// A colour from its text: a colour name, ignoring case, or a whole number
// (decimal, or hexadecimal after "$" or "0x"); nullopt for anything else.
std::optional<int> colorFromText(const std::string& text);

} // namespace kelmo
