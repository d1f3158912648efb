/*
 * Gives typed access to the settings file and keeps nothing but its path, so each read sees what
 * is stored at that moment. The backup and sound sections are handled by free functions that take
 * the path, the rest directly through ProfileFile. The number conversions stand apart from the
 * readers, which leaves the caller to decide what a damaged text means.
 */
#include "shared-app/settings/settings_file.h"

#include "platform/files/profile_file.h"

#include <charconv>
#include <limits>

namespace kelmo {
namespace {

// Text of blanks alone must return early, since substr would throw on a start of npos.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// The position is also the index into WorkRangeSettings::days, for reading and writing alike;
// reordering the keys would move the stored days.
const std::array<const char*, 7> kWorkDayKeys = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

std::string SettingsFile::myName() const {
    return ProfileFile(path_).readString("MyName", "is", "");
}

WorkRangeSettings SettingsFile::workRange() const {
    const ProfileFile file(path_);
    WorkRangeSettings range;
    for (std::size_t day = 0; day < kWorkDayKeys.size(); ++day)
        range.days[day] = file.readString("WorkRange", kWorkDayKeys[day], "");
    range.workStart = file.readString("WorkRange", "WorkStart", "");
    range.workFinish = file.readString("WorkRange", "WorkFinish", "");
    return range;
}

BackupSettings SettingsFile::backup() const {
    return readBackupSettings(path_);
}

std::string SettingsFile::showEventTimeAlways() const {
    return ProfileFile(path_).readString("ShowEventTime", "Always", "");
}

ReminderSoundSettings
SettingsFile::reminderSound(const std::filesystem::path& programFolder) const {
    return readReminderSound(path_, programFolder);
}

void SettingsFile::writeMyName(const std::string& name) {
    ProfileFile(path_).writeString("MyName", "is", name);
}

void SettingsFile::writeCalendarPath(const std::string& path) {
    ProfileFile(path_).writeString("KelmoCalendar", "PathFile", path);
}

void SettingsFile::writeWorkRange(const WorkRangeSettings& range) {
    ProfileFile file(path_);
    file.beginUpdate();
    for (std::size_t day = 0; day < kWorkDayKeys.size(); ++day)
        file.writeString("WorkRange", kWorkDayKeys[day], range.days[day]);
    file.writeString("WorkRange", "WorkStart", range.workStart);
    file.writeString("WorkRange", "WorkFinish", range.workFinish);
    file.endUpdate();
}

void SettingsFile::writeBackup(const BackupSettings& backup) {
    writeBackupSettings(path_, backup);
}

void SettingsFile::writeShowEventTimeAlways(bool always) {
    ProfileFile(path_).writeString("ShowEventTime", "Always", always ? "y" : "n");
}

void SettingsFile::writeReminderSound(const ReminderSoundSettings& sound) {
    // The qualification is needed: inside the class the plain name finds this member, which takes
    // one argument, and hides the free function.
    kelmo::writeReminderSound(path_, sound);
}

std::optional<int> integerFromText(const std::string& text) {
    std::string number = trimmed(text);
    // from_chars accepts a minus but no plus, so a leading plus is taken off first.
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    int value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    // Requiring the parse to stop at the end refuses "12x" and "1.5"; a number beyond int fails
    // with an error code.
    if (number.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<int> backupIntervalMs(const std::string& autoRun) {
    if (autoRun.empty())
        return kDefaultBackupIntervalMs;
    const std::optional<int> minutes = integerFromText(autoRun);
    // The limit is tested by division before the product is formed, which would otherwise
    // overflow. 35262 minutes still fit, as 2147455800 ms, and 35263 are refused. Zero passes and
    // gives an interval of 0.
    if (!minutes || *minutes < 0 || *minutes > std::numeric_limits<int>::max() / kBackupMinuteMs)
        return std::nullopt;
    return *minutes * kBackupMinuteMs;
}

} // namespace kelmo
