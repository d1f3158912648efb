/*
 * Tries the page asked for, then the guide's contents, then the program's own help file, and hands
 * the first one that exists as a file to the desktop; if none does, a message names the help file
 * and the folder searched.
 */
#include "shared-app/help/help_commands.h"

#include "platform/app/ask_service.h"
#include "platform/app/shell_open.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kelmo {
namespace {

void openFile(const QString& path) {
    // The path is captured by value, so the message still has it if this callback runs after
    // openFile has returned.
    shellOpen(QUrl::fromLocalFile(path), [path] {
        ask().showMessage(QString("No program on this computer can open the help file %1.")
                              .arg(QDir::toNativeSeparators(path)));
    });
}

} // namespace

void openHelp(const QString& helpFile, const QString& page) {
    // The program folder is the working directory of both programs.
    const QDir folder = QDir::current();
    const QDir guide(folder.absoluteFilePath(kHelpFolder));
    for (const QString& name : {page, QString(kHelpContents)}) {
        if (!name.isEmpty() && QFileInfo(guide.absoluteFilePath(name)).isFile()) {
            openFile(guide.absoluteFilePath(name));
            return;
        }
    }
    if (QFileInfo(folder.absoluteFilePath(helpFile)).isFile()) {
        openFile(folder.absoluteFilePath(helpFile));
        return;
    }
    ask().showMessage(QString("The help file %1 was not found in %2.")
                          .arg(helpFile, QDir::toNativeSeparators(folder.absolutePath())));
}

} // namespace kelmo
