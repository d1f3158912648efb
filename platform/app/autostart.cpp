#include "platform/app/autostart.h"

#include "platform/files/whole_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kelmo {
namespace {

// A value of a desktop entry: backslashes and control characters escaped.
QString escapeValue(QString text) {
    text.replace('\\', "\\\\");
    text.replace('\n', "\\n");
    text.replace('\r', "\\r");
    text.replace('\t', "\\t");
    return text;
}

// One quoted argument of the Exec key: inside the quotes ", `, $ and \ are
// escaped with a backslash, and % is doubled for the field codes.
QString quotedArgument(QString text) {
    QString quoted;
    for (const QChar ch : text) {
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
            quoted += '\\';
        quoted += ch;
    }
    quoted.replace('%', "%%");
    return '"' + quoted + '"';
}

} // namespace

QString autostartFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
}

QString autostartEntryPath(const QString& folder, const QString& title) {
    return QDir(folder).filePath(title + ".desktop");
}

void writeAutostartEntry(const QString& folder, const QString& title, const QString& program,
                         const QString& workingFolder) {
    QDir().mkpath(folder);
    const QString entry = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=" +
                          escapeValue(title) +
                          "\n"
                          "Exec=" +
                          escapeValue(quotedArgument(program)) +
                          "\n"
                          "Path=" +
                          escapeValue(workingFolder) +
                          "\n"
                          "Terminal=false\n";
    writeFileAtomically(QFile::encodeName(autostartEntryPath(folder, title)).toStdString(),
                        entry.toUtf8().toStdString());
}

void removeAutostartEntry(const QString& folder, const QString& title) {
    QFile::remove(autostartEntryPath(folder, title));
}

} // namespace kelmo
