/*
 * Reads and writes the three values of the reminder sound section. Defaults are filled in only on
 * reading and only in the returned struct; passing that struct to the writer makes them stored
 * values.
 */
#include "dialogs/reminder_sound_settings.h"

#include "platform/files/profile_file.h"

namespace kelmo {

ReminderSoundSettings readReminderSound(const std::filesystem::path& file,
                                        const std::filesystem::path& programFolder) {
    const ProfileFile ini(file);
    ReminderSoundSettings sound{ini.readString("ReminderSound", "Sound", ""),
                                ini.readString("ReminderSound", "PlayTimes", ""),
                                ini.readString("ReminderSound", "Path", "")};
    // A missing entry and an empty one are treated alike; PlayTimes gets no default and may stay
    // empty.
    if (sound.sound.empty())
        sound.sound = "Yes";
    if (sound.path.empty()) {
        const std::filesystem::path wave = programFolder / kDefaultReminderSound;
        std::error_code error;
        // The error code overload does not throw for a file system error; the path then stays
        // empty, as it does when the default sound is absent.
        if (std::filesystem::exists(wave, error))
            sound.path = wave.string();
    }
    return sound;
}

void writeReminderSound(const std::filesystem::path& file, const ReminderSoundSettings& sound) {
    ProfileFile ini(file);
    ini.beginUpdate();
    ini.writeString("ReminderSound", "Sound", sound.sound);
    ini.writeString("ReminderSound", "PlayTimes", sound.playTimes);
    ini.writeString("ReminderSound", "Path", sound.path);
    ini.endUpdate();
}

} // namespace kelmo
