/*
 * Keeps a text file of permitted pairs of recipients and path, and looks a pair up as one whole
 * line. Adding and asking build that line alike, so both need a key made by recipientsKey. The
 * file is read afresh on each call.
 */
#include "platform/mail/attachment_record.h"

#include "platform/files/whole_file.h"
#include "platform/mail/mail_message.h"
#include "platform/secrets/private_folder.h"

#include <algorithm>
#include <sys/stat.h>

namespace kelmo {
namespace {

// One line per recorded path: the recipients' key, a tab, the path.
QString line(const QString& key, const QString& path) {
    return key + u'\t' + path;
}

// A missing file gives no lines; one that cannot be read throws FileError.
QStringList lines(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = readWholeFile(file);
    if (!bytes)
        return {};
    return QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

AttachmentRecord::AttachmentRecord(std::filesystem::path file) : file_(std::move(file)) {
}

AttachmentRecord AttachmentRecord::forCurrentUser() {
    return AttachmentRecord(userConfigFolder() / "mail-attachments");
}

QString AttachmentRecord::recipientsKey(const QString& to, const QString& cc, const QString& bcc) {
    QStringList addresses;
    for (const QString& field : {to, cc, bcc})
        addresses += parseAddressList(field, {}).addresses;
    for (QString& address : addresses)
        address = address.toLower();
    // Sorting comes first because std::unique drops only neighbouring repeats: B@x, a@x and b@x
    // become "a@x,b@x".
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses.join(u',');
}

bool AttachmentRecord::allows(const QString& path, const QString& recipientsKey) const {
    try {
        return lines(file_).contains(line(recipientsKey, path));
    } catch (const FileError&) {
        // A record that cannot be read permits nothing.
        return false;
    }
}

void AttachmentRecord::allow(const QStringList& paths, const QString& recipientsKey) const {
    // A read error leaves here as an exception, before the rewrite below could replace the old
    // lines.
    QStringList recorded = lines(file_);
    bool changed = false;
    for (const QString& path : paths) {
        // These characters separate lines and fields. One such path stops the whole call before
        // anything is written.
        if (path.contains(u'\n') || path.contains(u'\r') || path.contains(u'\t'))
            throw FileError("The attachment path " + path.toStdString() +
                            " holds a line break and cannot be recorded");
        if (!recorded.contains(line(recipientsKey, path))) {
            recorded.append(line(recipientsKey, path));
            changed = true;
        }
    }
    if (!changed)
        return;
    // The writer puts its temporary beside the record, so the folder comes first.
    makePrivateFolder(file_.parent_path());
    writeFileAtomically(file_, (recorded.join(u'\n') + u'\n').toStdString());
    ::chmod(file_.c_str(), 0600);
}

} // namespace kelmo
