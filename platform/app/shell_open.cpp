/*
 * Hands a url to the installed opener if there is one, else to xdg-open if it is found, else to
 * Qt's desktop services. The first and last answer at once, so failed runs before shellOpen
 * returns; xdg-open is a child process whose signals report the outcome. The installed opener is
 * one static shared by the whole program.
 */
#include "platform/app/shell_open.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace kelmo {
namespace {

ShellOpener& opener() {
    static ShellOpener installed;
    return installed;
}

// xdg-open tells by its exit code whether a handler took the url, which the
// desktop services do not pass on; its own messages go to our error output.
void openWithXdgOpen(const QString& program, const QUrl& url, std::function<void()> failed) {
    // The application as parent lets the process outlive this call; the handlers below delete it
    // when it is done.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         // A process that fails to start emits no finished, so it is reported
                         // here. A crash does emit finished, and handling it here too would run
                         // failed twice.
                         if (error != QProcess::FailedToStart)
                             return;
                         failed();
                         process->deleteLater();
                     });
    process->start(program, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
}

} // namespace

void shellOpen(const QUrl& url, std::function<void()> failed) {
    // Calling an empty std::function throws, so it is replaced by one that does nothing.
    if (!failed)
        failed = [] {};
    if (opener()) {
        if (!opener()(url))
            failed();
        return;
    }
    const QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
    if (!xdgOpen.isEmpty())
        openWithXdgOpen(xdgOpen, url, std::move(failed));
    else if (!QDesktopServices::openUrl(url))
        failed();
}

ShellOpener setShellOpener(ShellOpener replacement) {
    ShellOpener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}

} // namespace kelmo
