/*
 * Moves an unreadable calendar file out of the way and words the notice by whether the rename
 * worked.
 */
#include "user-app/calendar/damaged_calendar.h"

#include <QFile>

namespace kelmo {

QString SetDamagedCalendarAside(const QString& path, const QString& error) {
    const QString aside = path + ".damaged";
    // QFile::rename() does not overwrite, so an older file must go first.
    QFile::remove(aside);
    const bool moved = QFile::rename(path, aside);
    return "The calendar file " + path + " cannot be read (" + error + "). " +
           (moved ? "It was renamed to " + aside + "."
                  : QString("It could not be renamed and stays as it is."));
}

} // namespace kelmo
