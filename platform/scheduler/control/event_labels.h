#pragma once
// The event labels every scheduler control of a program shares: pairs of
// colour and caption. An event carries its label as the colour alone (the
// LabelColor field, clDefault for none), so a label is found by its colour.
#include <QColor>
#include <QString>
#include <unordered_map>
#include <vector>

namespace kelmo {

// A Windows colour value 0x00BBGGRR as a QColor and back.
QColor fromTColor(int color);
int toTColor(const QColor& color);

struct TSchedulerEventLabel {
    int Color; // 0x00BBGGRR, or clDefault for the "None" label
    QString Caption;
};

class TSchedulerEventLabels {
public:
    TSchedulerEventLabels();

    void Clear();
    void Add(int color, const QString& caption);
    int Count() const { return static_cast<int>(items_.size()); }
    const TSchedulerEventLabel& Item(int index) const { return items_[index]; }
    // The position of the label with this colour; -1 when none has it.
    int IndexOfColor(int color) const;
    // The scheduler's own defaults.
    void AssignDefaults();

private:
    std::vector<TSchedulerEventLabel> items_;
    // The first label of each colour: every event drawn or exported looks
    // its label up, and a program may hold thousands.
    std::unordered_map<int, int> indexOfColor_;
};

// The program's one label list.
TSchedulerEventLabels& EventLabels();

} // namespace kelmo
