/*
 * Puts colours into words in two independent ways. A colour value gets the name of the table entry
 * with the smallest weighted distance to it, while an identifier is only split at its capitals,
 * without looking up any colour.
 */
#include "dialogs/color_names.h"

#include <algorithm>
#include <array>

namespace kelmo {
namespace {

// The channels run from 0 to 255 and are ints like those of QColor, so their differences can go
// below zero without wrapping.
struct NamedColor {
    const char* name;
    int red, green, blue;
};

// Pure colours and the pastels that labels use; each default label's colour
// lies next to one of them.
constexpr std::array<NamedColor, 38> kPaintBox = {{
    {"White", 255, 255, 255},
    {"Beige", 235, 230, 210},
    {"Silver", 192, 192, 192},
    {"Gray", 128, 128, 128},
    {"Charcoal", 64, 64, 64},
    {"Black", 0, 0, 0},
    {"Red", 220, 30, 30},
    {"Dark red", 140, 0, 0},
    {"Salmon", 250, 150, 130},
    {"Pink", 255, 185, 205},
    {"Rose", 235, 90, 140},
    {"Orange", 255, 150, 0},
    {"Light orange", 252, 190, 120},
    {"Brown", 140, 80, 30},
    {"Tan", 210, 180, 140},
    {"Gold", 255, 210, 0},
    {"Yellow", 255, 255, 0},
    {"Light yellow", 255, 235, 130},
    {"Khaki", 215, 205, 130},
    {"Olive", 128, 128, 0},
    {"Lime", 160, 230, 0},
    {"Light green", 165, 220, 110},
    {"Green", 0, 160, 0},
    {"Dark green", 0, 90, 0},
    {"Mint", 180, 235, 200},
    {"Sea green", 160, 205, 195},
    {"Teal", 0, 128, 128},
    {"Turquoise", 64, 224, 208},
    {"Aqua", 130, 235, 245},
    {"Light blue", 170, 200, 240},
    {"Sky blue", 100, 190, 240},
    {"Cornflower blue", 100, 149, 237},
    {"Blue", 30, 60, 230},
    {"Navy", 0, 0, 128},
    {"Lavender", 200, 170, 245},
    {"Violet", 150, 80, 220},
    {"Purple", 128, 0, 128},
    {"Magenta", 255, 0, 255},
}};

// The eye tells greens apart best and weighs red and blue by how red the
// colours are ("redmean"); plain distances in RGB name many pastels wrongly.
double distance(const NamedColor& named, const QColor& color) {
    // As the mean red rises from 0 to 255, the weight of red grows from 2 to nearly 3 and that of
    // blue falls from nearly 3 to 2, with green fixed at 4. The result stays a squared distance,
    // since it is only compared.
    const double meanRed = (named.red + color.red()) / 2.0;
    const double red = named.red - color.red();
    const double green = named.green - color.green();
    const double blue = named.blue - color.blue();
    return (2 + meanRed / 256) * red * red + 4 * green * green +
           (2 + (255 - meanRed) / 256) * blue * blue;
}

} // namespace

// Some name is always found, however far off, because the table is not empty; on a tie the earlier
// entry wins, and alpha plays no part. Pure red (255, 0, 0) lies about 9048 from "Red" and about
// 36650 from "Dark red", so it reads "Red".
QString colorName(const QColor& color) {
    const auto nearest = std::min_element(kPaintBox.begin(), kPaintBox.end(),
                                          [&color](const NamedColor& a, const NamedColor& b) {
                                              return distance(a, color) < distance(b, color);
                                          });
    return QString::fromLatin1(nearest->name);
}

QString colorIdentifierName(const QString& identifier) {
    const QString bare = identifier.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)
                             ? identifier.mid(2)
                             : identifier;
    QString words;
    for (const QChar c : bare) {
        // A space goes only between a lower-case letter and a capital, so "clBtnFace" gives "Btn
        // Face" while "cl3DLight" stays together as "3DLight". The isEmpty test must come before
        // back(), which needs at least one character.
        if (c.isUpper() && !words.isEmpty() && words.back().isLower())
            words += ' ';
        words += c;
    }
    return words;
}

} // namespace kelmo
