/*
 * Finds a file or link to show, hands it to shellOpen and reports failure through ask(). The
 * callback given to shellOpen carries the message for a target that no program can open.
 */
#include "user-app/help/help_commands.h"

#include "platform/app/ask_service.h"
#include "platform/app/shell_open.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kelmo {

void openHelp(const QString& helpFile) {
    // The program folder is the working directory of both programs.
    const QDir folder = QDir::current();
    // Only the last suffix is dropped: "guide.v2.chm" gives "guide.v2", so "guide.v2.html" is
    // tried next.
    const QString base = QFileInfo(helpFile).completeBaseName();
    for (const QString& name : {helpFile, base + ".html", base + ".htm", base + ".pdf"}) {
        const QString path = folder.absoluteFilePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        shellOpen(QUrl::fromLocalFile(path), [path] {
            ask().showMessage(QString("No program on this computer can open the help file %1.")
                                  .arg(QDir::toNativeSeparators(path)));
        });
        // The first file found ends the search, even if it cannot be opened.
        return;
    }
    ask().showMessage(QString("The help file %1 was not found in %2.")
                          .arg(helpFile, QDir::toNativeSeparators(folder.absolutePath())));
}

void openLink(const QString& link) {
    shellOpen(QUrl(link), [link] {
        ask().showMessage(QString("No program on this computer can open %1.").arg(link));
    });
}

} // namespace kelmo
