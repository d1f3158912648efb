#pragma once
// The program's own settings file (".\kelmoUserV.ini" of the user program,
// ".\kelmoManagerV.ini" of the manager, with the same sections and keys): the
// keys, their value forms and their defaults. Every value is 8-bit text; flags
// are "Yes" or "No", except [ShowEventTime] Always, which is "y" or "n".
//
// The file is read through the profile-file class for each use and released
// at once. Readers hand out the texts as stored; the conversions below say
// which texts are valid, so that a caller can report a damaged value and go on
// without it. Writers write a whole section's keys together; no key is ever
// deleted.
#include "dialogs/backup_settings.h"
#include "dialogs/context/work_range_settings.h"
#include "dialogs/reminder_sound_settings.h"
#include "platform/text/time_of_day.h"

#include <QTime>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace kelmo {

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // [MyName] is: the program's name on the network; empty when missing.
    std::string myName() const;
    // [WorkRange]; every text empty when missing.
    WorkRangeSettings workRange() const;
    // [Backup]; every text empty when missing.
    BackupSettings backup() const;
    // [ShowEventTime] Always: "y", "n", or anything else (then the restored
    // button state stands).
    std::string showEventTimeAlways() const;
    // [ReminderSound], with its defaults: Sound "Yes" when missing or empty,
    // Path the program folder's "reminder.wav" when that file exists.
    ReminderSoundSettings reminderSound(const std::filesystem::path& programFolder) const;

    void writeMyName(const std::string& name);
    // [KelmoCalendar] PathFile: the calendar file last saved.
    void writeCalendarPath(const std::string& path);
    void writeWorkRange(const WorkRangeSettings& range);
    void writeBackup(const BackupSettings& backup);
    void writeShowEventTimeAlways(bool always);
    void writeReminderSound(const ReminderSoundSettings& sound);

private:
    std::filesystem::path path_;
};

// The day keys of [WorkRange], Sunday first.
extern const std::array<const char*, 7> kWorkDayKeys;

// A minute of the automatic-backup timer: 20 minutes give 1 218 000 ms.
constexpr int kBackupMinuteMs = 60900;
constexpr int kDefaultBackupIntervalMs = 20 * kBackupMinuteMs;

// A decimal integer as the programs write it (blanks around it and a sign
// allowed); nullopt for any other text.
std::optional<int> integerFromText(const std::string& text);
// The automatic-backup timer interval for an AutoRun text: the default for an
// empty text; nullopt when the text is no number of minutes whose interval a
// timer can hold.
std::optional<int> backupIntervalMs(const std::string& autoRun);

} // namespace kelmo
