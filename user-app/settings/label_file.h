#pragma once
// The label file (".\labels.ini" and "*.lf" files): one section per label in
// list order, named by the label's text, with its colour in the key Color as a
// colour name of the class library ("clWindow") or a decimal Windows colour
// value 0x00BBGGRR.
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

// A colour from its text: a colour name, ignoring case, or a whole number
// (decimal, or hexadecimal after "$" or "0x"); nullopt for anything else.
std::optional<int> colorFromText(const std::string& text);

} // namespace kelmo
