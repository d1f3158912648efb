// The group exchange over three stores, with a main window that records what
// the exchange asks of it, and presence on a fake endpoint.
#pragma once

#include "tests/shared-app/calendar_test_support.h"
#include "tests/shared-app/fake_datagram_port.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"

#include <map>

namespace kelmo::test {

// Stands in for the main window: the setters store what the exchange asks, the getters hand back
// fields that a test may preset. Tests read the fields directly.
struct RecordingHost : ExchangeHost {
    std::string myName = "WS07";
    bool myResourceWritable = false;
    // The own rights applied, "W" or "R", in order.
    std::string rightsApplied;
    // True from the start, so that a withdrawal by the exchange shows.
    bool eventOperations = true;
    bool myResourcePageActive = true;
    bool readWriteLit = false;
    // A name appears only once the exchange has set that button, so an empty map means none was
    // touched. A later call overwrites the earlier state.
    std::map<std::string, bool, std::less<>> buttons;
    std::vector<std::string> notes;
    int receivedCalendarsLoaded = 0;

    std::string MyName() const override { return myName; }
    void SetMyResourceWritableFlag(bool writable) override { myResourceWritable = writable; }
    bool MyResourceWritableFlag() const override { return myResourceWritable; }
    void OwnRightApplied(bool writable) override { rightsApplied += writable ? 'W' : 'R'; }
    void SetPersonalEventOperations(bool allowed) override { eventOperations = allowed; }
    bool MyResourcePageActive() const override { return myResourcePageActive; }
    void ShowAccessIndicators(bool lit) override { readWriteLit = lit; }
    void SetCommandButtonEnabled(std::string_view name, bool enabled) override {
        buttons[std::string(name)] = enabled;
    }
    void ShowNote(const std::string& text) override { notes.push_back(text); }
    void ReceivedCalendarLoaded() override { ++receivedCalendarsLoaded; }

    int EnabledButtons() const {
        int count = 0;
        // Adds each bool as 0 or 1; buttons never set are not counted.
        for (const auto& [name, enabled] : buttons)
            count += enabled;
        return count;
    }
};

class ExchangeTest : public testing::Test {
protected:
    // The serving manager is heard and the ageing tick finds it.
    void GoOnline() {
        const QHostAddress manager("10.213.0.2");
        port.deliver("MGR", manager);
        port.deliver("O!M", manager);
        presence.age();
        // Drops what was sent while going online, so that tests can compare port.sent with just
        // the messages that follow.
        port.sent.clear();
    }
    bool UploadTimerEnabled() { return exchange.uploadTimer().enabled(); }

    // Declaration order matters from here on: members are built top down and destroyed bottom up,
    // and port is made from presence.
    RecordingHost host;
    Presence presence{PresenceRole::User};
    FakeDatagramPort& port = installFakePort(presence);
    std::unique_ptr<TSchedulerStorage> personal = MakeProgramStore();
    std::unique_ptr<TSchedulerStorage> group = MakeProgramStore();
    std::unique_ptr<TSchedulerStorage> transit = MakeProgramStore();
    RecordingView personalView, groupView, transitView;
    TestFolder folder;
    // Declared last because it is built from the members above, and so it is destroyed before
    // them.
    GroupCalendarExchange exchange{host,
                                   presence,
                                   {*personal, personalView},
                                   {*group, groupView},
                                   {*transit, transitView},
                                   folder.Path()};

    // Asks the exchange for the path, so that tests write to the very file it will read.
    std::string Received() const { return exchange.ReceivedFile().string(); }
    std::string Upload() const { return exchange.UploadFile().string(); }
};

} // namespace kelmo::test
