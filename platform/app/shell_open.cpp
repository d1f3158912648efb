#include "platform/app/shell_open.h"

#include <QDesktopServices>

namespace kelmo {
namespace {

ShellOpener& opener() {
    static ShellOpener installed;
    return installed;
}

} // namespace

void shellOpen(const QUrl& url) {
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

ShellOpener setShellOpener(ShellOpener replacement) {
    ShellOpener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}

} // namespace kelmo
