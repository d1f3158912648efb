#pragma once
// The main window as the secondary windows see it, for tests: the program
// "KelmoUser" (or the title the test sets) with its settings file in the
// working directory, a program folder of its own, a fixed day, players that
// make no sound, its work range kept in memory, the adapters the test gives,
// a calendar, backups written as the calendar's bytes (or refused, when the
// test says so), and the server state as a text the test sets.
// Its name, mail server and mail settings, and whether its calendar is
// read-only, are set by the test too.
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"
#include "platform/files/whole_file.h"
#include "tests/support/fake_media_player.h"

#include <QTemporaryDir>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelmo::test {

class FakeWindowContext : public ProgramContext,
                          public CalendarsContext,
                          public ServerStateContext {
public:
    MainWindowContext context() { return {*this, *this, *this}; }

    QString applicationTitle() const override { return title; }
    QIcon programIcon() const override { return {}; }
    QString settingsFileName() const override { return settingsFile; }
    QWidget* mainWindow() override { return nullptr; }
    std::string myName() const override { return name; }
    std::optional<MailSettings> storedMailSettings() const override { return mailSettings; }
    QString ownMailServer() const override { return mailServer; }
    bool ownCalendarReadOnly() const override { return readOnly; }
    QString folder() const override { return folder_.path() + "/"; }
    QDate today() const override { return day; }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return players.make(); }
    QString hostName() const override { return "WS07"; }
    bool usableAsNetworkName(const std::string&) const override { return true; }
    void storeNetworkName(const std::string& stored) override { name = stored; }
    std::optional<WorkRangeSettings> storedWorkRange() const override { return workRange; }
    void storeWorkRange(const WorkRangeSettings& range) override {
        if (writesFail)
            throw std::runtime_error("Unable to write to kelmoUserV.ini");
        workRange = range;
        ++workRangeWrites;
    }
    QList<NetworkAdapter> networkAdapters() const override { return adapters; }
    AdapterDetails networkAdapterDetails(const NetworkAdapter& adapter) const override {
        const auto found = details.find(adapter.name);
        return found == details.end() ? AdapterDetails{} : found->second;
    }
    QString adapterNumber() const override { return number; }
    void setAdapterNumber(const QString& chosen) override { number = chosen; }
    std::vector<LabelRow> readLabelRows(const QString&) const override { return {}; }
    std::vector<TSchedulerEventLabel> writeLabelFile(const QString&,
                                                     const std::vector<LabelRow>&) override {
        return {};
    }
    std::optional<int> labelColor(const std::string&) const override { return std::nullopt; }
    TSchedulerStorage& ownCalendar() override { return calendar; }
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    void refreshOwnCalendar() override { ++refreshes; }
    bool resourceNameTaken(const std::string&) const override { return false; }
    void backupOwnCalendar(const std::string& file) override {
        if (refuseBackup)
            throw std::runtime_error("Cannot create file " + file);
        writeFileAtomically(file, calendar.GetBinaryData());
        backups.push_back(file);
    }
    QString serverStateText() const override { return serverState; }

    QString title = "KelmoUser";
    QString settingsFile = "kelmoUserV.ini";
    QDate day{2008, 9, 8};
    FakeMediaPlayers players;
    std::optional<WorkRangeSettings> workRange; // nullopt: no settings file
    int workRangeWrites = 0;
    bool writesFail = false;
    QList<NetworkAdapter> adapters;
    std::map<QString, AdapterDetails> details; // by adapter name
    QString number = "1";
    TSchedulerStorage calendar;
    int refreshes = 0;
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
