// The group exchange over three stores, with a main window that records what
// the exchange asks of it.
#pragma once

#include "tests/user-app/calendar_test_support.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"

#include <map>

namespace kelmo::test {

struct RecordingHost : ExchangeHost {
    std::string myName = "WS07";
    bool groupEventEditing = false;
    bool mergedUpdateReceived = false;
    bool myResourceWritable = false;
    bool recurringDeletePending = false;
    bool eventOperations = true;
    bool myResourcePageActive = true;
    bool readWriteLit = false;
    std::map<std::string, bool, std::less<>> buttons;
    bool uploadTimer = false;
    int uploadInterval = 100;
    std::vector<std::string> notes;
    bool broadcastWorks = true;
    std::vector<std::string> broadcasts;

    std::string MyName() const override { return myName; }
    bool GroupEventEditing() const override { return groupEventEditing; }
    bool MergedUpdateReceived() const override { return mergedUpdateReceived; }
    void ClearMergedUpdateReceived() override { mergedUpdateReceived = false; }
    void SetMyResourceWritableFlag(bool writable) override { myResourceWritable = writable; }
    void ClearRecurringDeletePending() override { recurringDeletePending = false; }
    void SetPersonalEventOperations(bool allowed) override { eventOperations = allowed; }
    bool MyResourcePageActive() const override { return myResourcePageActive; }
    void ShowAccessIndicators(bool lit) override { readWriteLit = lit; }
    void SetCommandButtonEnabled(std::string_view name, bool enabled) override {
        buttons[std::string(name)] = enabled;
    }
    void SetUploadTimerEnabled(bool enabled) override { uploadTimer = enabled; }
    void SetUploadTimerInterval(int ms) override { uploadInterval = ms; }
    void ShowNote(const std::string& text) override { notes.push_back(text); }
    bool Broadcast(const std::string& datagram) override {
        broadcasts.push_back(datagram);
        return broadcastWorks;
    }

    int EnabledButtons() const {
        int count = 0;
        for (const auto& [name, enabled] : buttons)
            count += enabled;
        return count;
    }
};

class ExchangeTest : public testing::Test {
protected:
    RecordingHost host;
    std::unique_ptr<TSchedulerStorage> personal = MakeProgramStore();
    std::unique_ptr<TSchedulerStorage> group = MakeProgramStore();
    std::unique_ptr<TSchedulerStorage> transit = MakeProgramStore();
    RecordingView personalView, groupView, transitView;
    TestFolder folder;
    GroupCalendarExchange exchange{host,
                                   {*personal, personalView},
                                   {*group, groupView},
                                   {*transit, transitView},
                                   folder.Path()};

    std::string Received() const { return exchange.ReceivedFile().string(); }
    std::string Upload() const { return exchange.UploadFile().string(); }
};

} // namespace kelmo::test
