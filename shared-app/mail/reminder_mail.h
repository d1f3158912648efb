#pragma once
// Reminder e-mails: the queue that the reminder alerts fill is drained by its
// EmailVertushka one e-mail per tick here: the sending through the program's SMTP
// settings, where each result goes (into the event, or parked while an edit
// holds the calendar) and the e-mail images that events show.
#include "platform/mail/attachment_record.h"
#include "platform/mail/file_mailer.h"
#include "shared-app/mail/mail_settings_file.h"
#include "shared-app/reminders/reminder_mail_queue.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class TSchedulerEvent;
class TSchedulerStorage;

// What the e-mails need of the main window.
class ReminderMailHost {
public:
    virtual ~ReminderMailHost() = default;

    // The calendar whose events are mailed: Storage.
    virtual TSchedulerStorage& mailCalendar() = 0;
    // EventEditing: an edit holds the calendar, results wait.
    virtual bool eventEditing() const = 0;
};

// A row of TreeListInfoMemo: a result that waits for the edit to end.
struct ParkedMailResult {
    int id;             // clnID2
    std::string text;   // clnInfoMemo
    std::string status; // clnIconStatus: "y" or "n"

    bool operator==(const ParkedMailResult&) const = default;
};

// The images of ImageList1.
inline constexpr int kMailSentImage = 0;
inline constexpr int kMailFailedImage = 1;

class ReminderMail : public QObject {
    Q_OBJECT
public:
    // queue: TreeListEmail, which the reminder alerts fill; folder: where
    // ".\zazevi.dat" is; protector: that of the password in it.
    ReminderMail(ReminderMailHost& host, ReminderMailQueue& queue, std::filesystem::path folder,
                 SecretProtector protector, AttachmentRecord attachments,
                 QObject* parent = nullptr);

    std::string EmailRemindersOn = "No";
    std::string MailFrom;
    bool MailBusy() const { return sendingId_.has_value() || orphanSending_; }
    bool MailFailed() const { return mailFailed_; }
    const ReminderMailQueue& TreeListEmail() const { return queue_; }
    const std::vector<ParkedMailResult>& TreeListInfoMemo() const { return parked_; }
    FileMailer FileMailer1;

    // The settings read from ".\zazevi.dat" or saved by the options window.
    // Only when e-mails are on are the server, the sender and (by [Auth]
    // "Yes" or "No"; any other value keeps them) the user and password
    // taken; a port that is not a number keeps the old server settings.
    void applySettings(const MailSettings& settings);
    // The stored settings; nullopt without the file. Throws FileError when it
    // cannot be read.
    std::optional<MailSettings> storedSettings() const;
    // Start-up: the stored settings, when there are any, are applied; without
    // them e-mail reminders stay off.
    void applyStoredSettings();
    // The options window's Save: the file is replaced, then the settings are
    // applied. Throws FileError or SecretError; the old file and the settings
    // in use then stay as they were.
    void saveSettings(const MailSettings& settings);

    void EmailVertushkaTimer();
    void SendQueuedReminderEmail();
    // The results parked during an edit go into their events, oldest first,
    // so the newest result of an event stands.
    void ApplyQueuedMailStatus();
    // Storage deleted the event (emptying or refilling the calendar deletes
    // every event): its e-mail is not sent and no result goes to another
    // event that later takes its ID.
    void eventDeleted(const TSchedulerEvent& event);
    // IconIndex := 0 on every change, so the event shows its image from then on.
    static void eventModified(TSchedulerEvent& event);
    // The image of an event of the store drawn, or -1. Draws never write: an
    // event whose e-mail box was cleared loses its status afterwards.
    int imageIndex(const TSchedulerEvent& event, TSchedulerStorage& store);
    // The window closes: a sending in progress is abandoned.
    void abandon();

    // The clock of the result texts.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    void finished(bool sent, const QString& errorText);
    void finishSending(int id, bool sent, const QString& errorText);
    void writeResult(int id, const std::string& text, const std::string& status);
    std::string resultText(bool sent, const QString& errorText) const;
    std::optional<QString> refusedAttachment(const TSchedulerEvent& event,
                                             const QStringList& paths) const;
    void clearStatusLater(TSchedulerStorage& store, int id);

    ReminderMailHost& host_;
    ReminderMailQueue& queue_;
    std::filesystem::path folder_;
    SecretProtector protector_;
    AttachmentRecord attachments_;
    std::vector<ParkedMailResult> parked_;
    std::optional<int> sendingId_;
    // The event of the sending in progress was deleted: its result goes nowhere.
    bool orphanSending_ = false;
    bool mailFailed_ = false;
    std::vector<std::pair<TSchedulerStorage*, int>> statusToClear_;
};

} // namespace kelmo
