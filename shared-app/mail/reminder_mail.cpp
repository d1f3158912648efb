/*
 * Sends the queued reminder e-mails one at a time and records each result in its event. A timer
 * tick takes the front row of the queue, builds the message from the event's fields and starts the
 * mailer; the mailer's finished signal then leads to finishSending, which writes the result or
 * parks it while an edit is open. Parked results wait until ApplyQueuedMailStatus is called with
 * no edit open. sendingId_ and orphanSending_ together say whether a sending is under way, and the
 * next e-mail waits until both are clear. The status written here is also what imageIndex reads to
 * choose an event's image.
 */
#include "shared-app/mail/reminder_mail.h"

#include "calendar-store/core/event.h"
#include "calendar-store/core/storage.h"
#include "platform/mail/attachment_field.h"
#include "platform/mail/mail_errors.h"
#include "platform/text/code_page.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <algorithm>

namespace kelmo {
namespace {

std::string field(const TSchedulerEvent& event, const char* name) {
    return event.GetCustomFieldValueByName(name).ToString();
}

QString text(const TSchedulerEvent& event, const char* name) {
    return toQString(field(event, name));
}

// The socket errors that older servers' texts left without words.
QString errorWords(const QString& errorText) {
    // Only a bare code with nothing after the colon and space is replaced; an error that already
    // has words passes through unchanged.
    if (errorText == QStringLiteral("10065: "))
        return kNoRouteText;
    if (errorText == QStringLiteral("10060: "))
        return kTimedOutText;
    return errorText;
}

} // namespace

ReminderMail::ReminderMail(ReminderMailHost& host, ReminderMailQueue& queue,
                           std::filesystem::path folder, SecretProtector protector,
                           AttachmentRecord attachments, QObject* parent)
    : QObject(parent), host_(host), queue_(queue), folder_(std::move(folder)),
      protector_(std::move(protector)), attachments_(std::move(attachments)) {
    connect(queue_.EmailVertushka, &Timer::timeout, this, &ReminderMail::EmailVertushkaTimer);
    connect(&FileMailer1, &FileMailer::finished, this, &ReminderMail::finished);
}

void ReminderMail::applySettings(const MailSettings& settings) {
    EmailRemindersOn = settings.enabled;
    if (EmailRemindersOn != "Yes")
        return;
    bool isNumber = false;
    // Spaces around the number are allowed: " 25 " gives 25, while "25a" or an empty port returns
    // here, before the server and MailFrom are touched.
    const int port = QString::fromStdString(settings.port).trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    // Starts from the server in use, so the user and password carry over when the auth value is
    // neither "Yes" nor "No".
    MailServerSettings server = FileMailer1.server();
    server.port = port;
    if (settings.auth == "Yes") {
        server.user = toQString(settings.user);
        server.password = toQString(settings.password);
    } else if (settings.auth == "No") {
        server.user.clear();
        server.password.clear();
    }
    server.host = toQString(settings.server).trimmed();
    // Only an exact "No" turns encryption off; an empty or unknown value still requires it.
    server.requireEncryption = settings.requireEncryption != "No";
    FileMailer1.setServer(server);
    MailFrom = settings.from;
}

std::optional<MailSettings> ReminderMail::storedSettings() const {
    return readMailSettings(folder_, protector_);
}

void ReminderMail::applyStoredSettings() {
    if (const std::optional<MailSettings> stored = storedSettings())
        applySettings(*stored);
}

void ReminderMail::saveSettings(const MailSettings& settings) {
    writeMailSettings(folder_, settings, protector_);
    applySettings(settings);
}

void ReminderMail::EmailVertushkaTimer() {
    // The row stays in the queue while its e-mail is being sent, so the timer keeps ticking; those
    // ticks do nothing until the result is in.
    if (!MailBusy() && !queue_.empty())
        SendQueuedReminderEmail();
    if (queue_.empty())
        queue_.EmailVertushka->setEnabled(false);
}

void ReminderMail::SendQueuedReminderEmail() {
    // The queue must not be empty here; EmailVertushkaTimer checks that before calling.
    const int id = queue_.rows().front();
    mailFailed_ = false;
    const TSchedulerEvent* event = host_.mailCalendar().GetEventByID(Variant(id));
    if (!event) {
        queue_.remove(id); // its calendar was replaced: nothing to send
        return;
    }
    // Set before anything can finish, so that finished() finds the ID even if the mailer signals
    // during send().
    sendingId_ = id;
    MailMessage message;
    message.from = toQString(MailFrom);
    message.to = text(*event, "FEditTo");
    message.cc = text(*event, "FEditCc");
    message.bcc = text(*event, "FEditBcc");
    message.subject = text(*event, "FEditSubject");
    message.text = toQString(event->Message());
    for (const std::string& path : splitAttachmentField(field(*event, "FCBoxAttach")))
        message.attachments.append(toQString(path));
    // A refused attachment ends the e-mail as failed without reaching the mailer: the reason goes
    // into the event and the row leaves the queue, so the next tick takes the following e-mail.
    if (const std::optional<QString> refused = refusedAttachment(*event, message.attachments)) {
        finishSending(id, false, *refused);
        return;
    }
    FileMailer1.send(message);
}

std::optional<QString> ReminderMail::refusedAttachment(const TSchedulerEvent& event,
                                                       const QStringList& paths) const {
    const QString recipients = AttachmentRecord::recipientsKey(
        text(event, "FEditTo"), text(event, "FEditCc"), text(event, "FEditBcc"));
    // The check is made at sending time against the event's present To, Cc and Bcc, and the first
    // path refused decides the text. A path that is allowed must also still be an existing file.
    for (const QString& path : paths) {
        if (!attachments_.allows(path, recipients))
            return QStringLiteral("The attachment ") + path +
                   QStringLiteral(" was not chosen on this computer for these recipients.");
        if (!QFileInfo(path).isFile())
            return QStringLiteral("The attachment ") + path +
                   QStringLiteral(" is not a file that can be sent.");
    }
    return std::nullopt;
}

void ReminderMail::finished(bool sent, const QString& errorText) {
    // The event was deleted during the sending, so the result only sets mailFailed_. Clearing the
    // flag ends MailBusy and lets the next e-mail go.
    if (orphanSending_) {
        orphanSending_ = false;
        mailFailed_ = !sent;
        return;
    }
    // After abandon() there is no ID, and a late signal is ignored.
    if (sendingId_)
        finishSending(*sendingId_, sent, errorText);
}

void ReminderMail::finishSending(int id, bool sent, const QString& errorText) {
    const std::string status = sent ? "y" : "n";
    const std::string result = resultText(sent, errorText);
    if (host_.eventEditing())
        parked_.push_back({id, result, status});
    else
        writeResult(id, result, status);
    // A failed e-mail leaves the queue too, so it is not tried again from here. This happens even
    // when the result is parked, since the parked row holds all that is still to be written.
    queue_.remove(id);
    sendingId_.reset();
    mailFailed_ = !sent;
}

std::string ReminderMail::resultText(bool sent, const QString& errorText) const {
    // The clock is read once, so the date and time cannot fall on different sides of midnight.
    const QDateTime moment = now();
    const QLocale locale = QLocale::system();
    const QString stamp = locale.toString(moment.date(), QLocale::ShortFormat) + u' ' +
                          locale.toString(moment.time(), QLocale::LongFormat);
    if (sent)
        return toCodePage(stamp + QStringLiteral("\nThe email is successfully sent."));
    return toCodePage(stamp + QStringLiteral("  Error\n") + errorWords(errorText));
}

void ReminderMail::writeResult(int id, const std::string& text, const std::string& status) {
    // Looked up afresh by ID, because a parked result may be written long after the sending;
    // without the event the result is dropped.
    TSchedulerEvent* event = host_.mailCalendar().GetEventByID(Variant(id));
    if (!event)
        return;
    event->BeginEditing();
    event->SetCustomFieldValueByName("FMemoInfo", Variant(text));
    event->SetCustomFieldValueByName("FLblStatus", Variant(status));
    event->EndEditing();
}

void ReminderMail::ApplyQueuedMailStatus() {
    if (host_.eventEditing() || parked_.empty())
        return;
    // The rows are moved out before any is written, so a call that comes back here during a write
    // finds an empty list and cannot disturb the loop.
    const std::vector<ParkedMailResult> rows = std::move(parked_);
    parked_.clear();
    for (const ParkedMailResult& row : rows)
        writeResult(row.id, row.text, row.status);
}

void ReminderMail::eventDeleted(const TSchedulerEvent& event) {
    const int id = queueId(event);
    queue_.remove(id);
    std::erase_if(parked_, [id](const ParkedMailResult& row) { return row.id == id; });
    // With no sending in progress the optional is empty and equals no ID. Otherwise the mailer
    // keeps running, and orphanSending_ keeps MailBusy true until it reports.
    if (sendingId_ == id) {
        sendingId_.reset();
        orphanSending_ = true;
    }
}

void ReminderMail::eventModified(TSchedulerEvent& event) {
    try {
        // The field works as a switch, not as the number of the image drawn: imageIndex shows
        // nothing while it is empty or -1, and 0 lets the status decide.
        event.SetCustomFieldValueByName("IconIndex", Variant(0));
    } catch (const std::exception&) {
        // a store without the field draws no images
    }
}

int ReminderMail::imageIndex(const TSchedulerEvent& event, TSchedulerStorage& store) {
    try {
        const Variant icon = event.GetCustomFieldValueByName("IconIndex");
        if (icon.IsEmptyOrNull() || icon.ToInt() == -1 || EmailRemindersOn != "Yes")
            return -1;
        const std::string status = field(event, "FLblStatus");
        const std::string email = field(event, "FcbEmail");
        // Without a reminder only a failure that has an info text is shown. With one, a ticked
        // e-mail box gives the sent image for "y" or no status yet, and the failed image for "n".
        if (!event.Reminder())
            return status == "n" && !field(event, "FMemoInfo").empty() ? kMailFailedImage : -1;
        if (email == "True" && (status == "y" || status.empty()))
            return kMailSentImage;
        if (email == "True" && status == "n")
            return kMailFailedImage;
        if (email == "False" && !status.empty())
            clearStatusLater(store, queueId(event));
    } catch (const std::exception&) {
        // drawing goes on without the image
    }
    return -1;
}

void ReminderMail::clearStatusLater(TSchedulerStorage& store, int id) {
    // An event may be drawn many times before the timer fires; the pair of store and ID keeps that
    // to one pending write.
    const std::pair<TSchedulerStorage*, int> key{&store, id};
    if (std::find(statusToClear_.begin(), statusToClear_.end(), key) != statusToClear_.end())
        return;
    statusToClear_.push_back(key);
    // A zero timer runs once control is back in the event loop, after the drawing. With this
    // object as its context, it does not fire once the object is gone.
    QTimer::singleShot(0, this, [this, key] {
        std::erase(statusToClear_, key);
        // The event may have been deleted or changed since the draw, so it is fetched and its
        // fields are tested again before the status is cleared. The store is held by pointer and
        // must outlive the wait.
        TSchedulerEvent* event = key.first->GetEventByID(Variant(key.second));
        if (event && field(*event, "FcbEmail") == "False" && !field(*event, "FLblStatus").empty())
            event->SetCustomFieldValueByName("FLblStatus", Variant(std::string()));
    });
}

// Both marks of a running sending are cleared, so MailBusy is false at once; the queue and the
// parked results are left as they are.
void ReminderMail::abandon() {
    FileMailer1.abandon();
    sendingId_.reset();
    orphanSending_ = false;
}

} // namespace kelmo
