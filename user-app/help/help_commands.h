#pragma once
// The Help command and the links of the Help tab. Each opens its file or link
// with the desktop's handler and says so when that cannot be done, instead of
// leaving the user with nothing.
#include <QString>

namespace kelmo {

// Opens the program's help from the program folder: the help file, or where
// it is missing an HTML or PDF help of the same name. Says when none is there
// or no program can open it.
void openHelp(const QString& helpFile);

// Opens a web or mail link; says when no program can open it.
void openLink(const QString& link);

} // namespace kelmo
