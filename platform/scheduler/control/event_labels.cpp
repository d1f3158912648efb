#include "platform/scheduler/control/event_labels.h"

#include "calendar-store/core/event.h"

#include <QGuiApplication>
#include <QPalette>

namespace kelmo {

QColor fromTColor(int color) {
    // Label files written on Windows may hold a system colour (the high byte
    // set, the low byte naming the colour): the "None" label is stored as the
    // window colour. Those follow the desktop's palette.
    if ((static_cast<unsigned>(color) & 0xFF000000u) == 0xFF000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 8: // window text
            return palette.color(QPalette::Text);
        case 15: // button face
            return palette.color(QPalette::Button);
        default: // the window colour and anything else
            return palette.color(QPalette::Base);
        }
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int toTColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

TSchedulerEventLabels::TSchedulerEventLabels() {
    AssignDefaults();
}

void TSchedulerEventLabels::Clear() {
    items_.clear();
    indexOfColor_.clear();
}

void TSchedulerEventLabels::Add(int color, const QString& caption) {
    indexOfColor_.try_emplace(color, Count());
    items_.push_back({color, caption});
}

int TSchedulerEventLabels::IndexOfColor(int color) const {
    const auto found = indexOfColor_.find(color);
    return found == indexOfColor_.end() ? -1 : found->second;
}

void TSchedulerEventLabels::AssignDefaults() {
    Clear();
    Add(clDefault, QStringLiteral("None"));
    Add(8689404, QStringLiteral("Important"));
    Add(14982788, QStringLiteral("Business"));
    Add(6610596, QStringLiteral("Personal"));
    Add(13952740, QStringLiteral("Vacation"));
    Add(7649020, QStringLiteral("Must Attend"));
    Add(16051844, QStringLiteral("Travel Required"));
    Add(8703700, QStringLiteral("Needs Preparation"));
    Add(16033476, QStringLiteral("Birthday"));
    Add(12897956, QStringLiteral("Anniversary"));
    Add(7661308, QStringLiteral("Phone Call"));
}

TSchedulerEventLabels& EventLabels() {
    static TSchedulerEventLabels labels;
    return labels;
}

} // namespace kelmo
