#pragma once
// The reminder sound of both programs: the [ReminderSound] settings as the
// last alert read them, the plays still to come, and the player MediaPlayer2.
// Every alert reads the settings afresh, so a change made in the Reminder
// Sound Options window counts from the next alert on. Each play that reaches
// its end starts the next while plays are left: n plays sound back to back.
#include "platform/sound/media_player.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

namespace kelmo {

class ReminderSound : public QObject {
    Q_OBJECT
public:
    // What stands when the program folder has no settings file.
    enum class MissingSettings {
        // The user program: the sound is on and plays once, the program
        // folder's "reminder.wav" when it holds one.
        PlayOnce,
        // The manager: as above when the program folder holds
        // "reminder.wav"; otherwise the values of the last alert stand.
        PlayDefaultSoundOnce,
    };

    explicit ReminderSound(MediaPlayerFactory players, QObject* parent = nullptr);
    ~ReminderSound() override;

    std::string ReminderSoundOn;      // Sound as last read: "Yes" plays
    std::string ReminderSoundPath;    // the sound file as last read (8-bit text)
    std::int16_t ReminderPlaysLeft{}; // plays still to come

    // Reads [ReminderSound] of the settings file, which is named relative to
    // the program folder (given with a trailing separator). PlayTimes
    // replaces the plays left when it is a number (kept in 16 bits), and 0
    // counts as 1; a missing or damaged one leaves the count as it is.
    void readSettings(const QString& programFolder, const QString& settingsFile,
                      MissingSettings missing);
    // Plays the sound once and counts the play, when the sound is on and its
    // file exists; otherwise nothing happens and the count stands. A play
    // that cannot be made still counts: no end follows, so the repetition ends.
    void PlayReminderSound();
    // A play has reached its end: the next one starts while plays are left.
    void MediaPlayer2Notify();

private:
    MediaPlayer& mediaPlayer2();

    MediaPlayerFactory players_;
    // Made at the first play.
    std::unique_ptr<MediaPlayer> MediaPlayer2;
};

} // namespace kelmo
