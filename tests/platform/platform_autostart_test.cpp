/*
 * Checks the desktop entry that starts a program at login: its exact text, its removal and the
 * folder it goes to.
 */
#include "platform/app/autostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelmo;

TEST(Autostart, EntryRunsTheProgramItselfFromItsFolder) {
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath("autostart");
    writeAutostartEntry(folder, "KelmoUser", "/opt/Kelmo Scheduler/$HOME\\KelmoUser",
                        "/opt/Kelmo Scheduler");
    QFile entry(autostartEntryPath(folder, "KelmoUser"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // Exec is escaped twice, once for its quotes and once as a string value: the dollar sign gets
    // two backslashes before it and the single backslash becomes four. Path takes no quotes in
    // spite of its blank.
    EXPECT_EQ(entry.readAll(), "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=KelmoUser\n"
                               "Exec=\"/opt/Kelmo Scheduler/\\\\$HOME\\\\\\\\KelmoUser\"\n"
                               "Path=/opt/Kelmo Scheduler\n"
                               "Terminal=false\n");
    entry.close();
    removeAutostartEntry(folder, "KelmoUser");
    EXPECT_FALSE(QFile::exists(autostartEntryPath(folder, "KelmoUser")));
    removeAutostartEntry(folder, "KelmoUser"); // a missing entry is no error
}

TEST(Autostart, FolderFollowsXdgConfigHome) {
    // The variable belongs to the whole process, so it is put back for the tests that follow; an
    // empty result means it is unset again.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/kelmo-config");
    EXPECT_EQ(autostartFolder(), "/tmp/kelmo-config/autostart");
    if (saved.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}
