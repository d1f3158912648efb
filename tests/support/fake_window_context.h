#pragma once
// A main window's context for secondary windows opened without a main
// window: the program "KelmoUser" with its settings file in the working
// directory and players that make no sound, an empty calendar, and the
// server state as a text the test sets; its name, its mail server and
// settings, and whether its calendar is read-only, as the test sets them.
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"
#include "tests/support/fake_media_player.h"

namespace kelmo::test {

class FakeWindowContext : public ProgramContext,
                          public CalendarsContext,
                          public ServerStateContext {
public:
    QString applicationTitle() const override { return "KelmoUser"; }
    QString settingsFileName() const override { return "kelmoUserV.ini"; }
    QWidget* mainWindow() override { return nullptr; }
    std::string myName() const override { return name; }
    std::optional<MailSettings> storedMailSettings() const override { return mailSettings; }
    QString ownMailServer() const override { return mailServer; }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return players.make(); }
    TSchedulerStorage& ownCalendar() override { return calendar; }
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    bool ownCalendarReadOnly() const override { return readOnly; }
    QString serverStateText() const override { return serverState; }

    MainWindowContext context() { return {*this, *this, *this}; }

    FakeMediaPlayers players;
    TSchedulerStorage calendar;
    QString serverState;
    std::string name = "WS07";
    std::optional<MailSettings> mailSettings;
    QString mailServer = "User's mail server";
    bool readOnly = false;
};

} // namespace kelmo::test
