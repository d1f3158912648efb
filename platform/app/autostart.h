#pragma once
// "Start with the session": an XDG autostart entry named after the application
// title in the user's autostart folder. The entry runs the program's own
// absolute path, quoted, with the program folder as working directory; it
// never points at a link file beside the program that someone could plant.
#include <QString>

namespace kelmo {

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
QString autostartFolder();

// Throws FileError when the entry cannot be written.
void writeAutostartEntry(const QString& folder, const QString& title, const QString& program,
                         const QString& workingFolder);
// A missing entry is no error; failures are not reported.
void removeAutostartEntry(const QString& folder, const QString& title);

// The entry's path for a title.
QString autostartEntryPath(const QString& folder, const QString& title);

} // namespace kelmo
