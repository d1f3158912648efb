// The reminder e-mail handlers of both main windows: the "Email Reminders"
// command, the pump and sending, the results parked during an edit, the
// e-mail images of the main scheduler and the main store's change notice.
// The state and the decisions live in ReminderMail.
#include "dialogs/email_reminder_form.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/mail/attachment_record.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/mail/mail_images.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "shared-app/shell/main_window_shell.h"

#include <QStyle>

namespace kelmo {
namespace {

class MailHostAdapter : public ReminderMailHost {
public:
    explicit MailHostAdapter(MainWindowShell& form) : form_(form) {}

    TSchedulerStorage& mailCalendar() override { return form_.Storage; }
    bool eventEditing() const override { return form_.edits().editing(); }

private:
    MainWindowShell& form_;
};

// A changed event of the main calendar shows its e-mail image from then on
// (also what a load or distribution changes), and a deleted event's e-mail
// is not sent, also when a calendar is emptied or replaced.
class MailStoreListener : public ISchedulerStorageListener {
public:
    MailStoreListener(TSchedulerStorage& store, ReminderMail& mail) : store_(&store), mail_(mail) {
        store.AddListener(this);
    }
    ~MailStoreListener() override {
        if (store_)
            store_->RemoveListener(this);
    }
    void StorageChanged(TCustomSchedulerStorage*) override {}
    void StorageRemoved(TCustomSchedulerStorage*) override { store_ = nullptr; }
    void EventModified(TCustomSchedulerStorage*, TSchedulerEvent* event) override {
        ReminderMail::eventModified(*event);
    }
    void EventDeleted(TCustomSchedulerStorage*, TSchedulerEvent* event) override {
        mail_.eventDeleted(*event);
    }

private:
    TSchedulerStorage* store_;
    ReminderMail& mail_;
};

} // namespace

void MainWindowShell::buildMail() {
    mailHost_ = std::make_unique<MailHostAdapter>(*this);
    mail_ = std::make_unique<ReminderMail>(
        *mailHost_, reminders_->mailQueue(), std::filesystem::path("."),
        SecretProtector::forCurrentUser(), AttachmentRecord::forCurrentUser());
    RibbonGroup* group = OptionsTab->addGroup("E-mail");
    connect(group->addLargeButton("BarButton91", "Email Reminders",
                                  style()->standardIcon(QStyle::SP_DialogYesButton)),
            &QAbstractButton::clicked, this, guardedSlot(this, &MainWindowShell::BarButton91Click));
    Scheduler->SetEventImages(mailImageList());
    Scheduler->SetOnInitEventImages(
        [this](TScheduler* scheduler, TSchedulerControlEvent* event, std::vector<int>& images) {
            SchedulerInitEventImages(scheduler, event, images);
        });
    mailStoreListener_ = std::make_unique<MailStoreListener>(Storage, *mail_);
    // The results parked during an edit go into the events once the edit's
    // roles are done with the calendar.
    connect(edits_.get(), &EditSession::editSettled, this, [this] {
        if (edits_->connected())
            ApplyQueuedMailStatus();
    });
}

std::optional<MailSettings> MainWindowShell::storedMailSettings() const {
    return mail_->storedSettings();
}

bool MainWindowShell::ownCalendarReadOnly() const {
    return Scheduler->ReadOnly();
}

// A file that cannot be read leaves e-mail reminders off, like no file.
void MainWindowShell::readEmailSettings() {
    try {
        mail_->applyStoredSettings();
    } catch (const std::exception& error) {
        qWarning("The e-mail settings cannot be read: %s", error.what());
    }
}

// Cancel changes nothing; a save that fails keeps the old file and the
// settings in use, and says why.
void MainWindowShell::BarButton91Click() {
    TEReminderForm form(windowContext(), this);
    form.created();
    if (ask().runModal(form) == QDialog::Accepted) {
        try {
            mail_->saveSettings(form.Values());
        } catch (const std::exception& error) {
            ask().showError(QString::fromLocal8Bit(error.what()));
        }
    }
    for (TScheduler* scheduler : ViewedSchedulers())
        scheduler->RefreshView();
}

void MainWindowShell::EmailVertushkaTimer() {
    mail_->EmailVertushkaTimer();
}

void MainWindowShell::SendQueuedReminderEmail() {
    mail_->SendQueuedReminderEmail();
}

void MainWindowShell::ApplyQueuedMailStatus() {
    mail_->ApplyQueuedMailStatus();
}

void MainWindowShell::SchedulerInitEventImages(TScheduler*, TSchedulerControlEvent* event,
                                               std::vector<int>& images) {
    if (const int image = mail_->imageIndex(*event, Storage); image >= 0)
        images.push_back(image);
}

} // namespace kelmo
