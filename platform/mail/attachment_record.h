#pragma once
// Which files the person at this computer chose to send to whom. A calendar
// file comes from other computers, and an attachment path in it must not make
// this computer mail out a file its user never chose: only a path recorded
// here for exactly the e-mail's recipients is attached. The record lives
// outside every calendar, in the user's own configuration folder, readable by
// its owner alone.
#include <QString>
#include <QStringList>
#include <filesystem>

namespace kelmo {

class AttachmentRecord {
public:
    explicit AttachmentRecord(std::filesystem::path file);
    // The record of the current user.
    static AttachmentRecord forCurrentUser();

    // The recipients of To, Cc and Bcc as one key: the addresses ignoring
    // case, order and repetition.
    static QString recipientsKey(const QString& to, const QString& cc, const QString& bcc);

    bool allows(const QString& path, const QString& recipientsKey) const;
    // Records the paths for these recipients. Throws FileError; a path that
    // holds a line break is refused.
    void allow(const QStringList& paths, const QString& recipientsKey) const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace kelmo
