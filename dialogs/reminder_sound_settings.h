#pragma once
// [ReminderSound] of the program's settings file: Sound "Yes" (play the
// reminder sound) or "No", PlayTimes (the number of plays as a decimal
// integer) and Path (the full path of the sound file). The Reminder Sound
// Options window writes it; the reminder alerts and the "Reminder sound..."
// command read it.
#include <filesystem>
#include <string>

namespace kelmo {

struct ReminderSoundSettings {
    std::string sound;
    std::string playTimes;
    std::string path;
};

// The default sound file of the program folder.
inline constexpr const char* kDefaultReminderSound = "reminder.wav";

// The values as stored, with the defaults: Sound "Yes" when missing or empty,
// Path the program folder's "reminder.wav" when missing or empty and that
// file exists. PlayTimes stays as stored.
ReminderSoundSettings readReminderSound(const std::filesystem::path& file,
                                        const std::filesystem::path& programFolder);
// Sound, PlayTimes and Path, in this order, in one write of the file.
void writeReminderSound(const std::filesystem::path& file, const ReminderSoundSettings& sound);

} // namespace kelmo
