// The backup files' names, their folder, the age of removal, and the removal
// of old backups with file times set by the test.
#include "platform/files/backup_files.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// The month comes before the day: 8 September 2008 gives 9-8-2008. Each name made must also be
// recognised, since the removal of old backups goes by the name.
TEST(BackupFiles, NamesCarryTheDayWithoutLeadingZeros) {
    const struct {
        QDate day;
        const char* name;
    } cases[] = {
        {QDate(2008, 9, 8), "KelmoCalendar_9-8-2008.bcf"},
        {QDate(2008, 11, 12), "KelmoCalendar_11-12-2008.bcf"},
        {QDate(2026, 1, 31), "KelmoCalendar_1-31-2026.bcf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(backupFileName(c.day), c.name);
        EXPECT_TRUE(isBackupFileName(c.name)) << c.name;
    }
    // In turn: a leading zero, a month 13, something after the extension, a foreign name, no year,
    // a different case and another extension. Such files are not taken for backups.
    for (const char* other : {"KelmoCalendar_09-8-2008.bcf", "KelmoCalendar_13-1-2008.bcf",
                              "KelmoCalendar_9-8-2008.bcf.bak", "mine.bcf", "KelmoCalendar_9-8.bcf",
                              "kelmocalendar_9-8-2008.bcf", "KelmoCalendar_9-8-2008.kcf"})
        EXPECT_FALSE(isBackupFileName(other)) << other;
}

// An empty setting means the folder BACKUP under the program and is not reported as ignored. A
// relative path, a Windows path or one with a control character gives the same folder, but with
// ignored set. Slashes at the end go, except that the root keeps its own.
TEST(BackupFiles, FolderValues) {
    const std::string program = "/opt/kelmo/";
    const struct {
        std::string setting;
        std::string folder;
        bool ignored;
    } cases[] = {
        {"", "/opt/kelmo/BACKUP", false},
        {"/srv/backups", "/srv/backups", false},
        {"/srv/backups/", "/srv/backups", false},
        {"/srv/backups//", "/srv/backups", false},
        {"/", "/", false},
        {"backups", "/opt/kelmo/BACKUP", true},
        {"C:\\Kelmo\\BACKUP", "/opt/kelmo/BACKUP", true},
        {"/srv/back\nups", "/opt/kelmo/BACKUP", true},
        {"/srv/back\tups", "/opt/kelmo/BACKUP", true},
    };
    for (const auto& c : cases) {
        const BackupFolderChoice choice = chooseBackupFolder(c.setting, program);
        EXPECT_EQ(choice.folder, c.folder) << c.setting;
        EXPECT_EQ(choice.ignored, c.ignored) << c.setting;
    }
}

// An empty text means that no age is set and is not damage. Zero, a negative number, trailing
// words and a number too large for an int give no age either, but are marked as damaged.
TEST(BackupFiles, AgeIsAWholeNumberOfDaysFromOne) {
    const struct {
        std::string remove;
        std::optional<int> days;
        bool damaged;
    } cases[] = {
        {"7", 7, false},
        {"90", 90, false},
        {"1", 1, false},
        {"", std::nullopt, false},
        {"0", std::nullopt, true},
        {"-5", std::nullopt, true},
        {"x", std::nullopt, true},
        {"7 days", std::nullopt, true},
        {"99999999999", std::nullopt, true},
    };
    for (const auto& c : cases) {
        const BackupAge age = backupAge(c.remove);
        EXPECT_EQ(age.days, c.days) << c.remove;
        EXPECT_EQ(age.damaged, c.damaged) << c.remove;
    }
}

// Works in a temporary folder of its own with a fixed today_, so the ages do not depend on the day
// the tests run.
class OldBackups : public testing::Test {
protected:
    // A file last written at the local time given.
    fs::path file(const std::string& name, const QDateTime& written) {
        const fs::path path = folder_ / name;
        // The temporary stream is closed at the end of this statement; a later write would replace
        // the time set below.
        std::ofstream(path) << name;
        const auto since = std::chrono::seconds(written.toSecsSinceEpoch());
        // The file clock may count from another epoch than the system clock, so the seconds since
        // 1970 are converted and not passed on as they are.
        fs::last_write_time(path, std::chrono::file_clock::from_sys(
                                      std::chrono::sys_time<std::chrono::seconds>(since)));
        return path;
    }
    static QDateTime at(int month, int day, int hour = 0, int minute = 0) {
        return QDateTime(QDate(2008, month, day), QTime(hour, minute));
    }

    QTemporaryDir dir_;
    // Made from dir_, which therefore has to be declared first.
    fs::path folder_ = dir_.path().toStdString();
    const QDate today_{2008, 9, 8};
};

// The limit is midnight at the start of the day: 8 September less 7 days is 1 September 0:00. A
// file of 31 August 23:59 goes, one of 1 September 0:00 stays.
TEST_F(OldBackups, SevenDaysOnTheEighthOfSeptemberKeepTheFirstOfSeptember) {
    const fs::path gone = file("KelmoCalendar_8-31-2008.bcf", at(8, 31, 23, 59));
    const fs::path older = file("KelmoCalendar_8-1-2008.bcf", at(8, 1, 12));
    const fs::path first = file("KelmoCalendar_9-1-2008.bcf", at(9, 1, 0, 0));
    const fs::path foreign = file("mine.bcf", at(8, 1));
    // Its file time is old enough for removal; it stays because it is passed as the file to keep.
    const fs::path kept = file("KelmoCalendar_9-8-2008.bcf", at(8, 1));
    fs::create_directory(folder_ / "KelmoCalendar_8-2-2008.bcf");
    fs::create_directory(folder_ / "sub");
    const fs::path nested = folder_ / "sub" / "KelmoCalendar_8-3-2008.bcf";
    std::ofstream(nested) << "x";
    // The nested file gets the time of an old one, so its place in a subfolder is what spares it.
    // This must come before the removal, which takes older away.
    fs::last_write_time(nested, fs::last_write_time(older));

    EXPECT_EQ(removeOldBackups(folder_, 7, today_, kept), 2);
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(older));
    for (const fs::path& stays :
         {first, foreign, kept, folder_ / "KelmoCalendar_8-2-2008.bcf", nested})
        EXPECT_TRUE(fs::exists(stays)) << stays;
}

TEST_F(OldBackups, AMissingFolderRemovesNothing) {
    // A folder that does not exist counts as empty and raises no error.
    EXPECT_EQ(removeOldBackups(folder_ / "missing", 7, today_, {}), 0);
}

TEST(BackupFiles, TheFolderBackupIsMadeOrTheErrorNamesIt) {
    QTemporaryDir dir;
    const std::string program = dir.path().toStdString() + "/";
    EXPECT_EQ(ensureBackupFolder(program), fs::path(program + "BACKUP"));
    EXPECT_TRUE(fs::is_directory(program + "BACKUP"));
    // A second call finds the folder there and returns the same path.
    EXPECT_EQ(ensureBackupFolder(program), fs::path(program + "BACKUP"));

    // A plain file called blocked stands where a folder is needed, so no folder can be made below
    // it.
    std::ofstream(program + "blocked") << "a file where the program folder should be";
    try {
        ensureBackupFolder(program + "blocked/");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create " + program + "blocked/BACKUP directory.");
    }
}

} // namespace
