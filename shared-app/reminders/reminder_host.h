#pragma once
// What the reminders need from the main window: where the settings are, the
// e-mail switch and the players of the sound.
#include "platform/sound/media_player.h"

#include <QString>
#include <memory>
#include <string>

namespace kelmo {

class ReminderHost {
public:
    virtual ~ReminderHost() = default;

    // The program folder, with a trailing separator.
    virtual QString programFolder() const = 0;
    // The program's settings file, named relative to the program folder.
    virtual QString settingsFileName() const = 0;
    // EmailRemindersOn: "Yes" when reminder e-mails are on.
    virtual std::string emailRemindersOn() const = 0;
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer() = 0;
};

} // namespace kelmo
