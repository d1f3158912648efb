/*
 * Builds the text that names an event's creator and writes it into events that have none yet. The
 * moment is split into a whole day and seconds within that day, each formatted by the locale and
 * converted to the code page before joining.
 */
#include "shared-app/calendar/creator_stamp.h"

#include "calendar-store/core/event.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/text/code_page.h"

#include <QTime>
#include <algorithm>
#include <cmath>

namespace kelmo {
namespace {

// The long time form with every unquoted zone letter taken out, and the
// blanks left beside it.
QString timeFormatWithoutZone(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // Quotes are copied along with the text they enclose, so a literal "t" inside them
        // survives; "h:mm:ss AP t" becomes "h:mm:ss AP".
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            result += c;
    }
    return result.simplified();
}

} // namespace

std::string creatorStamp(const std::string& name, double moment, const QLocale& locale) {
    const int day = dayOf(moment);
    constexpr int kLastSecond = 24 * 60 * 60 - 1;
    // Rounding can reach 86400, which QTime would wrap to midnight of the same day. A day fraction
    // of 0.999999 gives 86399.9, rounds to 86400 and is held at 86399, shown as 23:59:59.
    const int seconds =
        std::min(static_cast<int>(std::lround((moment - day) * 24 * 60 * 60)), kLastSecond);
    const QString date = locale.toString(toQDate(day), QLocale::ShortFormat);
    const QString time =
        locale.toString(QTime(0, 0).addSecs(seconds), timeFormatWithoutZone(locale));
    return "Created by " + name + " on " + toCodePage(date) + " at " + toCodePage(time);
}

void stampCreator(TSchedulerEvent& event, const std::string& name, double moment,
                  const QLocale& locale) {
    if (!event.GetCustomFieldValueByName("FLblOwner").ToString().empty())
        return;
    event.SetCustomFieldValueByName("FLblOwner", Variant(creatorStamp(name, moment, locale)));
}

} // namespace kelmo
