#pragma once
// A label as the label files and the Labels window hold it: the text, which
// names its section, and the colour as text (a colour name or a decimal
// Windows colour value).
#include <stdexcept>
#include <string>

namespace kelmo {

struct LabelRow {
    std::string text;
    std::string color;
};

// A row that cannot be written, with the message the user gets.
class LabelRowError : public std::runtime_error {
public:
    LabelRowError(int row, const std::string& message) : std::runtime_error(message), row_(row) {}
    int row() const { return row_; }

private:
    int row_;
};

} // namespace kelmo
