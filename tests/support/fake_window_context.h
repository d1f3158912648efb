#pragma once
// The main window as the secondary windows see it, for tests: the program
// "KelmoUser" with its settings file in the working directory, a program
// folder of its own, a fixed day, players that make no sound, a calendar,
// backups written as the calendar's bytes (or refused, when the test says
// so), and the server state as a text the test sets.
// Its name, mail server and mail settings, and whether its calendar is
// read-only, are set by the test too.
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"
#include "platform/files/whole_file.h"
#include "tests/support/fake_media_player.h"

#include <QTemporaryDir>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelmo::test {

class FakeWindowContext : public ProgramContext,
                          public CalendarsContext,
                          public ServerStateContext {
public:
    MainWindowContext context() { return {*this, *this, *this}; }

    QString applicationTitle() const override { return "KelmoUser"; }
    QString settingsFileName() const override { return settingsFile; }
    QWidget* mainWindow() override { return nullptr; }
    std::string myName() const override { return name; }
    std::optional<MailSettings> storedMailSettings() const override { return mailSettings; }
    QString ownMailServer() const override { return mailServer; }
    bool ownCalendarReadOnly() const override { return readOnly; }
    QString folder() const override { return folder_.path() + "/"; }
    QDate today() const override { return day; }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return players.make(); }
    TSchedulerStorage& ownCalendar() override { return calendar; }
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    void backupOwnCalendar(const std::string& file) override {
        if (refuseBackup)
            throw std::runtime_error("Cannot create file " + file);
        writeFileAtomically(file, calendar.GetBinaryData());
        backups.push_back(file);
    }
    QString serverStateText() const override { return serverState; }

    QString settingsFile = "kelmoUserV.ini";
    QDate day{2008, 9, 8};
    FakeMediaPlayers players;
    TSchedulerStorage calendar;
    QString serverState;
    std::string name = "WS07";
    std::optional<MailSettings> mailSettings;
    QString mailServer = "User's mail server";
    bool readOnly = false;
    bool refuseBackup = false;
    std::vector<std::string> backups;

private:
    QTemporaryDir folder_;
};

} // namespace kelmo::test
