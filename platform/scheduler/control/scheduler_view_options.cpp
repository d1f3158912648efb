// The view options of the control as one text, for the property store of the
// window that holds it.
#include "platform/scheduler/control/scheduler_control.h"

#include <cmath>

namespace kelmo {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Rounds because a fraction such as 17.0 / 24 is not exact in binary, and cutting it off could
// lose a minute; here it gives 1020.
int minutesOfDay(double time) {
    return static_cast<int>(std::lround(time * kMinutesPerDay));
}

} // namespace

// Every value is written as an integer: flags as 0 or 1, enumerations by their number, times of
// day as minutes. The time grid has its own flag beside the view kind, so the view it replaces is
// remembered too. The selected days and the resource page are not part of the text.
QString TScheduler::ViewOptionsText() const {
    const QList<std::pair<const char*, int>> values = {
        {"view", static_cast<int>(kind_)},
        {"timeGrid", timeGrid_},
        {"timeScale", options_.timeScale},
        {"majorUnit", options_.majorUnit},
        {"minorUnit", options_.minorUnit},
        {"timeGridStep", options_.timeGridStep},
        {"workDaysOnly", options_.workDaysOnly},
        {"weekLayout", options_.weekLayout},
        {"grouping", options_.grouping},
        {"alwaysShowEventTime", options_.alwaysShowEventTime},
        {"viewPosition", position_},
        {"dateNavigator", DateNavigatorVisible()},
        {"workDays", options_.workDays},
        {"workStart", minutesOfDay(options_.workStart)},
        {"workFinish", minutesOfDay(options_.workFinish)},
    };
    QStringList pairs;
    for (const auto& [key, value] : values)
        pairs << QStringLiteral("%1=%2").arg(QLatin1String(key)).arg(value);
    return pairs.join(QLatin1Char(';'));
}

// Pairs are applied one by one, so a key that is absent keeps its present value and a repeated key
// ends with its last valid one. Most fields are set directly instead of through their setters,
// which leaves a single UpdateView for the end.
void TScheduler::SetViewOptionsText(const QString& text) {
    for (const QString& pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        bool ok = false;
        // A pair without "=" yields an empty value, which fails to convert and is skipped like any
        // other text that is no number.
        const int value = pair.section(QLatin1Char('='), 1).toInt(&ok);
        if (!ok)
            continue;
        // The bounds keep a damaged text from producing an enumeration value that does not exist
        // or a row height of zero minutes: "timeScale=0" is dropped and the old scale stays.
        auto in = [value](int low, int high) { return value >= low && value <= high; };
        if (key == QLatin1String("view") && in(0, 3))
            kind_ = static_cast<TSchedulerViewKind>(value);
        else if (key == QLatin1String("timeGrid") && in(0, 1))
            timeGrid_ = value;
        else if (key == QLatin1String("timeScale") && in(1, 60))
            options_.timeScale = value;
        else if (key == QLatin1String("majorUnit") && in(tuHour, tuYear))
            options_.majorUnit = static_cast<TSchedulerTimeGridScaleUnit>(value);
        else if (key == QLatin1String("minorUnit") && in(tuHour, tuYear))
            options_.minorUnit = static_cast<TSchedulerTimeGridScaleUnit>(value);
        else if (key == QLatin1String("timeGridStep") && in(5, 60))
            options_.timeGridStep = value;
        else if (key == QLatin1String("workDaysOnly") && in(0, 1))
            options_.workDaysOnly = value;
        else if (key == QLatin1String("weekLayout") && in(wdlTwoColumns, wdlOneColumn))
            options_.weekLayout = static_cast<TSchedulerWeekViewDaysLayout>(value);
        else if (key == QLatin1String("grouping") && in(gkNone, gkByResource))
            options_.grouping = static_cast<TSchedulerGroupingKind>(value);
        else if (key == QLatin1String("alwaysShowEventTime") && in(0, 1))
            options_.alwaysShowEventTime = value;
        else if (key == QLatin1String("viewPosition") && in(vpRight, vpLeft))
            SetViewPosition(static_cast<TSchedulerViewPosition>(value));
        else if (key == QLatin1String("dateNavigator") && in(0, 1))
            navigatorPanel_->setVisible(value);
        else if (key == QLatin1String("workDays") && in(0, 0x7F))
            options_.workDays = value;
        else if (key == QLatin1String("workStart") && in(0, kMinutesPerDay))
            options_.workStart = value / double(kMinutesPerDay);
        else if (key == QLatin1String("workFinish") && in(0, kMinutesPerDay))
            options_.workFinish = value / double(kMinutesPerDay);
    }
    // Runs even when no pair was accepted, and must follow the loop so that the view is laid out
    // on the complete set of options.
    UpdateView();
}

} // namespace kelmo
