/*
 * Plays a program's main window for the secondary windows, with one object serving as all three
 * contexts that context() hands out. Getters answer from public fields that a test fills
 * beforehand, and the store calls write to the same fields, so a test can read the outcome there.
 * Other answers are fixed, such as the settings file name and the label rows. The object has to
 * outlive the windows that use its context.
 */
#pragma once
// The main window as the secondary windows see it, for tests: a program of
// the given title whose settings live in memory, one calendar, and the
// server-state text the test sets.
#include "calendar-store/core/storage.h"
#include "dialogs/main_window_context.h"

#include <map>
#include <stdexcept>

namespace kelmo::test {

class FakeWindowContext : public ProgramContext, public CalendarsContext, public ServerStateContext {
public:
    QString title = "KelmoUser";
    std::string name = "WS07";
    std::optional<WorkRangeSettings> workRange; // nullopt: no settings file
    int workRangeWrites = 0;
    bool writesFail = false;
    TSchedulerStorage calendar;
    int refreshes = 0;
    QString state;

    MainWindowContext context() { return {*this, *this, *this}; }

    QString applicationTitle() const override { return title; }
    QIcon programIcon() const override { return {}; }
    QString settingsFileName() const override { return "kelmoUserV.ini"; }
    // With no main window, a secondary window gets no parent from here.
    QWidget* mainWindow() override { return nullptr; }
    std::string networkName() const override { return name; }
    QString hostName() const override { return "WS07"; }
    bool usableAsNetworkName(const std::string&) const override { return true; }
    void storeNetworkName(const std::string& stored) override { name = stored; }
    std::optional<WorkRangeSettings> storedWorkRange() const override { return workRange; }
    void storeWorkRange(const WorkRangeSettings& range) override {
        // Thrown before anything changes, so a failed write leaves both the stored range and the
        // write count as they were.
        if (writesFail)
            throw std::runtime_error("Unable to write to kelmoUserV.ini");
        workRange = range;
        ++workRangeWrites;
    }
    QList<NetworkAdapter> adapters;
    std::map<QString, AdapterDetails> details; // by adapter name
    QString number = "1";
    QList<NetworkAdapter> networkAdapters() const override { return adapters; }
    AdapterDetails networkAdapterDetails(const NetworkAdapter& adapter) const override {
        // Looked up by name only. An adapter without an entry gets default details and is no
        // error, so a test lists just those it cares about.
        const auto found = details.find(adapter.name);
        return found == details.end() ? AdapterDetails{} : found->second;
    }
    QString adapterNumber() const override { return number; }
    void setAdapterNumber(const QString& chosen) override { number = chosen; }
    std::vector<LabelRow> readLabelRows(const QString&) const override { return {}; }
    std::vector<TSchedulerEventLabel> writeLabelFile(const QString&,
                                                     const std::vector<LabelRow>&) override {
        // Nothing is written and the rows are dropped.
        return {};
    }
    TSchedulerStorage& ownCalendar() override { return calendar; }
    // Tells the windows that no group calendar has been received.
    TSchedulerStorage* receivedGroupCalendar() override { return nullptr; }
    void refreshOwnCalendar() override { ++refreshes; }
    bool resourceNameTaken(const std::string&) const override { return false; }
    QString serverStateText() const override { return state; }
};

} // namespace kelmo::test
