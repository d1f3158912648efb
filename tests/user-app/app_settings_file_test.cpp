// The settings file's keys, value forms and defaults, and the label colours.
#include "shared-app/settings/label_file.h"
#include "shared-app/settings/settings_file.h"
#include "tests/user-app/isolated_form.h"

#include <QFile>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// Pins down the settings file's bytes and the conversion of its text values to intervals, times
// and colours. The SettingsFile tests work in a fresh program folder and compare what the writers
// leave with what the readers return. The remaining tests call the converters directly, where
// nullopt marks text that cannot be used, as distinct from a valid zero.
TEST(SettingsFile, WritersWriteWholeSectionsThatTheReadersReadBack) {
    test::ProgramFolder folder;
    SettingsFile file("kelmoUserV.ini");
    file.writeMyName("Reception");
    file.writeWorkRange({{"No", "Yes", "Yes", "Yes", "Yes", "Yes", "No"}, "8:00:00", "17:00:00"});
    file.writeBackup({"No", "30", "/srv/backup", "14"});
    file.writeShowEventTimeAlways(true);
    file.writeCalendarPath("/home/a/Week.kcf");

    EXPECT_EQ(file.myName(), "Reception");
    // The days run from Sunday at index 0, so index 1 is Monday.
    EXPECT_EQ(file.workRange().days[1], "Yes");
    EXPECT_EQ(file.workRange().workFinish, "17:00:00");
    EXPECT_EQ(file.backup().autoRun, "30");
    EXPECT_EQ(file.backup().folder, "/srv/backup");
    EXPECT_EQ(file.showEventTimeAlways(), "y");

    QFile written("kelmoUserV.ini");
    // Opened without the Text flag, which would turn each \r\n into \n and hide the line ends
    // being checked.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "[MyName]\r\nis=Reception\r\n"
                                 "[WorkRange]\r\nSunday=No\r\nMonday=Yes\r\nTuesday=Yes\r\n"
                                 "Wednesday=Yes\r\nThursday=Yes\r\nFriday=Yes\r\nSaturday=No\r\n"
                                 "WorkStart=8:00:00\r\nWorkFinish=17:00:00\r\n"
                                 "[Backup]\r\nAuto=No\r\nAutoRun=30\r\nFolder=/srv/backup\r\n"
                                 "Remove=14\r\n[ShowEventTime]\r\nAlways=y\r\n"
                                 "[KelmoCalendar]\r\nPathFile=/home/a/Week.kcf\r\n");
}

TEST(SettingsFile, MissingFileReadsAsEmptyAndReminderSoundHasItsDefaults) {
    test::ProgramFolder folder;
    const SettingsFile file("kelmoUserV.ini");
    EXPECT_EQ(file.myName(), "");
    EXPECT_EQ(file.backup().autoBackup, "");
    ReminderSoundSettings sound = file.reminderSound(folder.path().toStdString());
    EXPECT_EQ(sound.sound, "Yes");
    EXPECT_EQ(sound.path, "");

    // The default path depends on whether this file exists at the time of the call: the same
    // object returned an empty path just before.
    std::ofstream("reminder.wav") << "RIFF";
    sound = file.reminderSound(folder.path().toStdString());
    EXPECT_EQ(sound.path, (folder.path() + "/reminder.wav").toStdString());

    // Written through a second object and seen by the first, so values are read from disk at each
    // call. The stored path also wins over reminder.wav.
    SettingsFile("kelmoUserV.ini").writeReminderSound({"No", "3", "/usr/share/ding.wav"});
    sound = file.reminderSound(folder.path().toStdString());
    EXPECT_EQ(sound.sound, "No");
    EXPECT_EQ(sound.playTimes, "3");
    EXPECT_EQ(sound.path, "/usr/share/ding.wav");
}

TEST(SettingsFile, ValueForms) {
    // One unit counts 60900 ms and empty text counts as 20: 20 * 60900 = 1218000, and 30 gives
    // 1827000.
    EXPECT_EQ(backupIntervalMs(""), 1218000);
    EXPECT_EQ(backupIntervalMs("20"), 1218000);
    EXPECT_EQ(backupIntervalMs(" 30 "), 1827000);
    EXPECT_EQ(backupIntervalMs("0"), 0);
    // 35264 * 60900 is 2147577600, more than a signed 32-bit integer holds, so it is refused
    // instead of wrapping round.
    for (const char* bad : {"abc", "3.5", "-1", "35264", "0x10", "10 minutes"})
        EXPECT_EQ(backupIntervalMs(bad), std::nullopt) << bad;

    EXPECT_EQ(timeOfDayFromText("8:00:00"), QTime(8, 0));
    EXPECT_EQ(timeOfDayFromText("17:30"), QTime(17, 30));
    EXPECT_EQ(timeOfDayFromText("5:15:00 PM"), QTime(17, 15));
    // A date in front of the time is dropped.
    EXPECT_EQ(timeOfDayFromText("30.12.1899 9:45:00"), QTime(9, 45));
    for (const char* bad : {"", "late", "25:00:00", "8"})
        EXPECT_EQ(timeOfDayFromText(bad), std::nullopt) << bad;
}

TEST(LabelFile, ColoursAreNamesOrNumbers) {
    EXPECT_EQ(colorFromText("clWindow"), static_cast<int>(0xFF000005u));
    // Names ignore case, and red sits in the lowest byte.
    EXPECT_EQ(colorFromText("CLRED"), 0x0000FF);
    EXPECT_EQ(colorFromText("16051844"), 16051844);
    EXPECT_EQ(colorFromText("$00FF00"), 0x00FF00);
    EXPECT_EQ(colorFromText("0xFF0000"), 0xFF0000);
    // A number must fill the whole text: 12abc is not read as 12.
    for (const char* bad : {"", "reddish", "#FF0000", "$", "12abc"})
        EXPECT_EQ(colorFromText(bad), std::nullopt) << bad;
}

} // namespace
