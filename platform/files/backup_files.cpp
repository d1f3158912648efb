/*
 * Names backups by day, settles which folder they go to, reads the age setting and deletes old
 * backups. backupFileName and isBackupFileName describe the same pattern from two sides, and
 * removal relies on the second to leave other files alone, so a change to one needs the same
 * change in the other. Unusable settings are reported through flags, whereas a folder that cannot
 * be created throws.
 */
#include "platform/files/backup_files.h"

#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <system_error>

namespace kelmo {
namespace {

constexpr std::string_view kPrefix = "KelmoCalendar_";
constexpr std::string_view kSuffix = ".bcf";

// A decimal number without a leading zero, within the bounds; moves past it.
bool readNumber(std::string_view& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty text already fails with an error, so front() is not reached on it. The '0' check
    // turns away "09", and the bounds turn away a minus sign, since the callers' lowest bound is
    // 1.
    if (error != std::errc() || end == text.data() || text.front() == '0' || value < low ||
        value > high)
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool skip(std::string_view& text, std::string_view part) {
    if (!text.starts_with(part))
        return false;
    text.remove_prefix(part.size());
    return true;
}

} // namespace

std::string backupFileName(const QDate& day) {
    return std::string(kPrefix) + std::to_string(day.month()) + "-" + std::to_string(day.day()) +
           "-" + std::to_string(day.year()) + std::string(kSuffix);
}

// Each step moves name past what it accepted, so the order matters: "KelmoCalendar_9-8-2008.bcf"
// shrinks to "9-8-2008.bcf", then "-8-2008.bcf", until only the suffix is left to compare.
bool isBackupFileName(std::string_view name) {
    return skip(name, kPrefix) && readNumber(name, 1, 12) && skip(name, "-") &&
           readNumber(name, 1, 31) && skip(name, "-") && readNumber(name, 1000, 9999) &&
           name == kSuffix;
}

std::filesystem::path ensureBackupFolder(const std::string& programFolder) {
    const std::filesystem::path folder = programFolder + "BACKUP";
    std::error_code error;
    // The folder is looked for first because create_directories also answers false when it already
    // exists.
    if (!std::filesystem::is_directory(folder, error) &&
        !std::filesystem::create_directories(folder, error))
        throw std::runtime_error("Cannot create " + programFolder + "BACKUP" + " directory.");
    return folder;
}

std::string withoutTrailingSeparator(std::string folder) {
    // The size check keeps the root: "/a//" becomes "/a" and "//" becomes "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

BackupFolderChoice chooseBackupFolder(const std::string& setting,
                                      const std::string& programFolder) {
    const std::string fallback = programFolder + "BACKUP";
    if (setting.empty())
        return {fallback, false};
    // The cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
    // control characters.
    const bool control = std::any_of(setting.begin(), setting.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (control || setting.front() != '/')
        return {fallback, true};
    return {withoutTrailingSeparator(setting), false};
}

BackupAge backupAge(const std::string& remove) {
    if (remove.empty())
        return {};
    int days = 0;
    const char* end = remove.data() + remove.size();
    const auto [stop, error] = std::from_chars(remove.data(), end, days);
    // The whole text must be the number, so "30d" and "30 " are damaged, as are "0" and a number
    // too large for int.
    if (error != std::errc() || stop != end || days < 1)
        return {std::nullopt, true};
    return {days, false};
}

int removeOldBackups(const std::filesystem::path& folder, int ageDays, const QDate& today,
                     const std::filesystem::path& kept) {
    using namespace std::chrono;
    // With today 10 March and an age of 7 the cutoff is 3 March 0:00; a file written in that very
    // second stays.
    const qint64 cutoff = today.addDays(-ageDays).startOfDay().toSecsSinceEpoch();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return 0;
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code entryError;
        // is_regular_file follows links, so symbolic links are turned away separately.
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError) ||
            !isBackupFileName(entry.path().filename().string()))
            continue;
        // equivalent compares the files themselves, so kept is recognised even when its path is
        // spelled differently.
        if (std::filesystem::equivalent(entry.path(), kept, entryError))
            continue;
        const auto written = entry.last_write_time(entryError);
        if (entryError)
            continue;
        const qint64 seconds =
            duration_cast<std::chrono::seconds>(file_clock::to_sys(written).time_since_epoch())
                .count();
        if (seconds < cutoff && std::filesystem::remove(entry.path(), entryError))
            ++removed;
    }
    return removed;
}

} // namespace kelmo
