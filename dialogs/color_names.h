#pragma once
// Names a person reads for the colours of labels: "Salmon" where a label
// file holds 8689404, "Window" where it holds the class library's
// "clWindow".
#include <QColor>
#include <QString>

namespace kelmo {

// The nearest colour of a small paint box of named colours.
QString colorName(const QColor& color);

// A colour identifier of the class library without its "cl", in words:
// "clMoneyGreen" reads "Money Green".
QString colorIdentifierName(const QString& identifier);

} // namespace kelmo
