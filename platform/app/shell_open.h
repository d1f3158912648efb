#pragma once
// Opens a file or link with the desktop's default handler (help files, web
// and mail links). The result is not reported, as the commands ignore it.
// Tests install their own opener to see what would be opened.
#include <QUrl>
#include <functional>

namespace kelmo {

void shellOpen(const QUrl& url);

using ShellOpener = std::function<void(const QUrl&)>;
// Installs an opener; an empty one restores the desktop's. Returns the previous.
ShellOpener setShellOpener(ShellOpener opener);

} // namespace kelmo
