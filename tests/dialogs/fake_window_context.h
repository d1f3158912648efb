#pragma once
// The main window as the secondary windows see it, for tests: a program
// folder of its own, a fixed day, a calendar store, and backups written as
// the store's bytes (or refused, when the test says so).
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"
#include "platform/files/whole_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>

namespace kelmo::test {

class FakeWindowContext : public ProgramContext,
                          public CalendarsContext,
                          public ServerStateContext {
public:
    MainWindowContext context() { return {*this, *this, *this}; }

    QString applicationTitle() const override { return "KelmoUser"; }
    QString settingsFileName() const override { return settingsFile; }
    QWidget* mainWindow() override { return nullptr; }
    QString folder() const override { return folder_.path() + "/"; }
    QDate today() const override { return day; }
    TSchedulerStorage& ownCalendar() override { return store; }
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    void backupOwnCalendar(const std::string& file) override {
        if (refuseBackup)
            throw std::runtime_error("Cannot create file " + file);
        writeFileAtomically(file, store.GetBinaryData());
        backups.push_back(file);
    }
    QString serverStateText() const override { return {}; }

    QString settingsFile = "kelmoUserV.ini";
    QDate day{2008, 9, 8};
    TSchedulerStorage store;
    bool refuseBackup = false;
    std::vector<std::string> backups;

private:
    QTemporaryDir folder_;
};

} // namespace kelmo::test
