// The main window's reminder e-mail handlers: the "Email Reminders" command,
// the pump and sending, the results parked during an edit, the e-mail images
// of both schedulers and the personal store's change notices. The state and
// the decisions live in ReminderMail.
#include "dialogs/email_reminder_form.h"
#include "platform/app/ask_service.h"
#include "platform/mail/attachment_record.h"
#include "platform/widgets/ribbon.h"
#include "user-app/mail/mail_images.h"
#include "user-app/main_window.h"
#include "user-app/main_window_mail_host.h"
#include "user-app/reminders/reminder_alerts.h"

#include <QStyle>

namespace kelmo {

void TForm1::buildMail() {
    mailHost_ = std::make_unique<MailHostAdapter>(*this);
    mail_ = std::make_unique<ReminderMail>(*mailHost_, reminders_->mailQueue(),
                                           std::filesystem::path("."),
                                           SecretProtector::forCurrentUser(),
                                           AttachmentRecord::forCurrentUser());
    RibbonGroup* group = OptionsTab->addGroup("E-mail");
    connect(group->addLargeButton("BarButton91", "Email Reminders",
                                  style()->standardIcon(QStyle::SP_DialogYesButton)),
            &QAbstractButton::clicked, this, &TForm1::BarButton91Click);
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler})
        scheduler->SetEventImages(mailImageList());
    Scheduler->SetOnInitEventImages(
        [this](TcxScheduler* scheduler, TSchedulerControlEvent* event, std::vector<int>& images) {
            SchedulerInitEventImages(scheduler, event, images);
        });
    GroupScheduler->SetOnInitEventImages(
        [this](TcxScheduler* scheduler, TSchedulerControlEvent* event, std::vector<int>& images) {
            GroupSchedulerInitEventImages(scheduler, event, images);
        });
    Storage.OnEventModified = [this](TCustomSchedulerStorage*, TSchedulerEvent* event, bool&) {
        StorageEventModified(event);
    };
}

std::optional<MailSettings> TForm1::storedMailSettings() const {
    return mail_->storedSettings();
}

QString TForm1::ownMailServer() const {
    return QString::fromLatin1(kUserMailServer);
}

bool TForm1::ownCalendarReadOnly() const {
    return Scheduler->ReadOnly();
}

// A file that cannot be read leaves e-mail reminders off, like no file.
void TForm1::readEmailSettings() {
    try {
        mail_->applyStoredSettings();
    } catch (const std::exception& error) {
        qWarning("The e-mail settings cannot be read: %s", error.what());
    }
}

// Cancel changes nothing; a save that fails keeps the old file and the
// settings in use, and says why.
void TForm1::BarButton91Click() {
    TEReminderForm form(windowContext(), this);
    form.created();
    if (ask().runModal(form) == QDialog::Accepted) {
        try {
            mail_->saveSettings(form.Values());
        } catch (const std::exception& error) {
            ask().showError(QString::fromLocal8Bit(error.what()));
        }
    }
    Scheduler->RefreshView();
    GroupScheduler->RefreshView();
}

void TForm1::EmailVertushkaTimer() {
    mail_->EmailVertushkaTimer();
}

void TForm1::SendQueuedReminderEmail() {
    mail_->SendQueuedReminderEmail();
}

void TForm1::ApplyQueuedMailStatus() {
    mail_->ApplyQueuedMailStatus();
}

void TForm1::SchedulerInitEventImages(TcxScheduler*, TSchedulerControlEvent* event,
                                      std::vector<int>& images) {
    if (const int image = mail_->imageIndex(*event, Storage); image >= 0)
        images.push_back(image);
}

void TForm1::GroupSchedulerInitEventImages(TcxScheduler*, TSchedulerControlEvent* event,
                                           std::vector<int>& images) {
    if (const int image = mail_->imageIndex(*event, GroupStorage); image >= 0)
        images.push_back(image);
}

// The loading and distribution of a received calendar change events too, and
// are no change of the user's: Modified stays with the edit guards.
void TForm1::StorageEventModified(TSchedulerEvent* event) {
    ReminderMail::eventModified(*event);
}

} // namespace kelmo
