#pragma once
// A main window for the secondary windows' tests: the values a window reads
// are plain members the test sets.
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"

#include <memory>

namespace kelmo::test {

class FakeWindowContext : public ProgramContext, public CalendarsContext, public ServerStateContext {
public:
    QString title = "KelmoUser";
    std::string name = "WS07";
    std::optional<MailSettings> mailSettings;
    QString mailServer = "User's mail server";
    bool readOnly = false;
    QString serverState;
    TSchedulerStorage* calendar = nullptr;

    MainWindowContext context() { return {*this, *this, *this}; }

    QString applicationTitle() const override { return title; }
    QString settingsFileName() const override { return "kelmoUserV.ini"; }
    QWidget* mainWindow() override { return nullptr; }
    std::string myName() const override { return name; }
    std::optional<MailSettings> storedMailSettings() const override { return mailSettings; }
    QString ownMailServer() const override { return mailServer; }
    TSchedulerStorage& ownCalendar() override { return *calendar; }
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    bool ownCalendarReadOnly() const override { return readOnly; }
    QString serverStateText() const override { return serverState; }
};

} // namespace kelmo::test
