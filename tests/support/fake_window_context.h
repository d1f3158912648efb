#pragma once
// A main window's context for secondary windows opened without a main
// window: the program "KelmoUser" (or the title the test sets) with its
// settings file in the working directory and players that make no sound,
// its work range and network name kept in memory, the adapters the test
// gives, an empty calendar, and the server state as a text the test sets.
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"
#include "tests/support/fake_media_player.h"

#include <map>
#include <stdexcept>

namespace kelmo::test {

class FakeWindowContext : public ProgramContext,
                          public CalendarsContext,
                          public ServerStateContext {
public:
    QString applicationTitle() const override { return title; }
    QIcon programIcon() const override { return {}; }
    QString settingsFileName() const override { return "kelmoUserV.ini"; }
    QWidget* mainWindow() override { return nullptr; }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return players.make(); }
    std::string networkName() const override { return name; }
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
    TSchedulerStorage& ownCalendar() override { return calendar; }
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    void refreshOwnCalendar() override { ++refreshes; }
    bool resourceNameTaken(const std::string&) const override { return false; }
    QString serverStateText() const override { return serverState; }

    MainWindowContext context() { return {*this, *this, *this}; }

    QString title = "KelmoUser";
    std::string name = "WS07";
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
};

} // namespace kelmo::test
