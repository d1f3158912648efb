/*
 * A due reminder has two independent effects here: the sound settings are read and played at once,
 * and the event's ID goes into the mail queue when its fields and the host's switch agree. The
 * host supplies the folder, the file name, that switch and the player. The options window is
 * filled by a separate read of the same settings file, so opening it leaves the plays in progress
 * as they are.
 */
#include "shared-app/reminders/reminder_alerts.h"

#include "calendar-store/core/event.h"
#include "dialogs/form3_reminder_sound.h"
#include "dialogs/reminder_sound_settings.h"
#include "platform/app/ask_service.h"
#include "platform/text/code_page.h"
#include "platform/widgets/arrow_spin_edit.h"
#include "platform/widgets/button_edit.h"
#include "shared-app/reminders/reminder_host.h"
#include "shared-app/settings/settings_file.h"

#include <QCheckBox>
#include <QFileInfo>

namespace kelmo {
namespace {

std::string customText(const TSchedulerEvent& event, const char* field) {
    return event.GetCustomFieldValueByName(field).ToString();
}

} // namespace

// host_ is declared before sound_ and so outlives it. The lambda needs host_ only when the first
// play asks for a player.
ReminderAlerts::ReminderAlerts(std::unique_ptr<ReminderHost> host)
    : host_(std::move(host)), sound_([this] { return host_->createMediaPlayer(); }) {
}

ReminderAlerts::~ReminderAlerts() = default;

void ReminderAlerts::userAlert(const TSchedulerEvent& event, bool soundOn) {
    if (soundOn)
        readSettingsAndPlay(ReminderSound::MissingSettings::PlayOnce);
    queueMail(event, kUserMailServer);
}

void ReminderAlerts::readSettingsAndPlay(ReminderSound::MissingSettings missing) {
    sound_.readSettings(host_->programFolder(), host_->settingsFileName(), missing);
    sound_.PlayReminderSound();
}

// The texts are compared exactly, so "true" or "yes" queues nothing.
void ReminderAlerts::queueMail(const TSchedulerEvent& event, std::string_view through) {
    if (customText(event, "FcbEmail") != "True" || host_->emailRemindersOn() != "Yes" ||
        customText(event, "FThrough") != through)
        return;
    queue_.queue(queueId(event));
}

// A PlayTimes that is no number opens as 1: the window that repairs it must open.
void ReminderAlerts::openSoundOptions(const MainWindowContext& context) {
    TForm3 form(context, context.program.mainWindow());
    const QString folder = host_->programFolder();
    const QString defaultSound = folder + kDefaultReminderSound;
    if (QFileInfo::exists(folder + host_->settingsFileName())) {
        const ReminderSoundSettings stored =
            readReminderSound(toCodePage(host_->settingsFileName()), toCodePage(folder));
        // Any other text leaves the check box as the form set it.
        if (stored.sound == "Yes" || stored.sound == "No")
            form.CheckBox1->setChecked(stored.sound == "Yes");
        // Only text that does not convert becomes 1; a stored "0" is handed over as 0.
        form.SpinEdit1->setValue(integerFromText(stored.playTimes).value_or(1));
        if (QFileInfo(toQString(stored.path)).isFile())
            form.ButtonEdit1->setText(toQString(stored.path));
    } else if (QFileInfo::exists(defaultSound)) {
        form.ButtonEdit1->setText(defaultSound);
    }
    ask().runModal(form);
}

} // namespace kelmo
