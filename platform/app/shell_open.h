#pragma once
// Opens a file or link with the desktop's default handler (help files, web
// and mail links), and tells when nothing could open it. Tests install their
// own opener to see what would be opened.
#include <QUrl>
#include <functional>

namespace kelmo {

// failed runs when no program could open the url, perhaps after this call has
// returned: the desktop's opener answers once it has looked for a handler.
void shellOpen(const QUrl& url, std::function<void()> failed);

// An opener says whether the url could be opened.
using ShellOpener = std::function<bool(const QUrl&)>;
// Installs an opener; an empty one restores the desktop's. Returns the previous.
ShellOpener setShellOpener(ShellOpener opener);

} // namespace kelmo
