/*
 * Repeats a sound by chaining: a play starts the player and lowers the count, and the player's end
 * signal starts the next one while the count is above zero. Until readSettings has filled the path
 * and the switch, both are empty and a play does nothing. They are tested again before every play,
 * so a file that disappears midway ends the chain.
 */
#include "shared-app/reminders/reminder_sound.h"

#include "dialogs/reminder_sound_settings.h"
#include "platform/text/code_page.h"
#include "shared-app/settings/settings_file.h"

#include <QFileInfo>
#include <limits>

namespace kelmo {

ReminderSound::ReminderSound(MediaPlayerFactory players, QObject* parent)
    : QObject(parent), players_(std::move(players)) {
}

ReminderSound::~ReminderSound() = default;

void ReminderSound::readSettings(const QString& programFolder, const QString& settingsFile,
                                 MissingSettings missing) {
    if (QFileInfo::exists(programFolder + settingsFile)) {
        const ReminderSoundSettings stored =
            readReminderSound(toCodePage(settingsFile), toCodePage(programFolder));
        ReminderSoundOn = stored.sound;
        // The cast comes before the zero test: 65536 wraps to 0 and then counts as 1, while 40000
        // becomes -25536, which sounds once without a repeat.
        if (const std::optional<int> times = integerFromText(stored.playTimes))
            ReminderPlaysLeft = static_cast<std::int16_t>(*times);
        if (ReminderPlaysLeft == 0)
            ReminderPlaysLeft = 1;
        ReminderSoundPath = stored.path;
        return;
    }
    const QString defaultSound = programFolder + kDefaultReminderSound;
    if (QFileInfo::exists(defaultSound))
        ReminderSoundPath = toCodePage(defaultSound);
    else if (missing == MissingSettings::PlayDefaultSoundOnce)
        return;
    // With PlayOnce and no default file this is still reached, and the path keeps its former
    // value.
    ReminderSoundOn = "Yes";
    ReminderPlaysLeft = 1;
}

void ReminderSound::PlayReminderSound() {
    const QString file = toQString(ReminderSoundPath);
    if (!QFileInfo(file).isFile() || ReminderSoundOn != "Yes")
        return;
    MediaPlayer& player = mediaPlayer2();
    player.open(file);
    player.play();
    // The count stops at its lowest value: falling past it would make it the
    // highest, and the sound would repeat tens of thousands of times.
    if (ReminderPlaysLeft > std::numeric_limits<std::int16_t>::min())
        --ReminderPlaysLeft;
}

// With 3 plays stored, the alert's own play leaves 2 and the next two leave 1 and 0, so the third
// end starts nothing.
void ReminderSound::MediaPlayer2Notify() {
    MediaPlayer2->close();
    if (ReminderPlaysLeft > 0)
        PlayReminderSound();
}

MediaPlayer& ReminderSound::mediaPlayer2() {
    if (!MediaPlayer2) {
        MediaPlayer2 = players_();
        // Connected only when the player is made; doing it at each play would start several
        // repeats per end.
        connect(MediaPlayer2.get(), &MediaPlayer::ended, this, &ReminderSound::MediaPlayer2Notify);
        connect(MediaPlayer2.get(), &MediaPlayer::failed, this, [this](const QString& reason) {
            qWarning("The reminder sound %s cannot be played: %s",
                     qPrintable(toQString(ReminderSoundPath)), qPrintable(reason));
            MediaPlayer2->close();
        });
    }
    return *MediaPlayer2;
}

} // namespace kelmo
