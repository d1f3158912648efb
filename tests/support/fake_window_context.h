#pragma once
// A main window's context for secondary windows opened without a main
// window: the program "KelmoUser" with its settings file in the working
// directory and players that make no sound, an empty calendar, and the
// server state as a text the test sets.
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
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return players.make(); }
    TSchedulerStorage& ownCalendar() override { return calendar; }
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    QString serverStateText() const override { return serverState; }

    MainWindowContext context() { return {*this, *this, *this}; }

    FakeMediaPlayers players;
    TSchedulerStorage calendar;
    QString serverState;
};

} // namespace kelmo::test
