#pragma once
// A calendar file that cannot be read at start is set aside: renamed to
// "<name>.damaged" (an older file of that name goes), so that no later start
// reads it again and no save writes over it.
#include <QString>

namespace kelmo {

// Sets the file aside and answers the notice for the user: which file, why it
// cannot be read, and what became of it.
QString SetDamagedCalendarAside(const QString& path, const QString& error);

} // namespace kelmo
