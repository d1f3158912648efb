#pragma once
// The program's help is the guide: HTML pages in the folder "help" of the
// program folder, which the build and scripts/run.sh put beside each program.
// The Help command, F1 and the links of the Help tab open its pages with the
// desktop's handler. Where the guide is missing, a help file of the
// program's own name ("HelpKelmoLANu.chm") stands in; where neither is there,
// or nothing can open them, the user is told so.
#include <QString>

namespace kelmo {

// The guide's folder in the program folder, and its contents page.
inline constexpr char kHelpFolder[] = "help";
inline constexpr char kHelpContents[] = "index.html";

// Opens a page of the guide, or its contents where that page is missing.
void openHelp(const QString& helpFile, const QString& page);

} // namespace kelmo
