#pragma once
// The main window on a computer of its own, for tests: host name "WS07", one
// adapter (on the loopback network, which is never offered as an adapter), a
// fake presence endpoint that records the broadcasts and through which the
// test delivers datagrams, downloads and the transfer server counted instead
// of connected and opened, and the end of the program recorded, the handler
// left silently. No test datagram or connection can reach any network.
#include "platform/app/silent_abort.h"
#include "tests/shared-app/fake_datagram_port.h"
#include "tests/shared-app/isolated_program.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/user_program.h"

#include <QStringList>

namespace kelmo::test {

class IsolatedForm : public TForm1 {
public:
    explicit IsolatedForm(QList<NetworkAdapter> adapters = {testAdapter(1, "127.0.0.77")})
        : TForm1(kelmoUserSettings()), port(installFakePort(presence())) {
        IPInfo1.hostName = [] { return QString("WS07"); };
        IPInfo1.adapters = [adapters] { return adapters; };
    }

    // What the tests look at of the window's presence and start.
    using TForm1::BarEditItem4;
    using TForm1::ImageGrpBW;
    using TForm1::ImageGrpColor;
    using TForm1::ImageMyBW;
    using TForm1::ImageMyColor;
    using TForm1::LastDatagram;
    using TForm1::SelectedAdapter;
    using TForm1::TrayTimer;

    FakeDatagramPort& port;
    QStringList& broadcasts = port.sent;
    int downloads = 0;
    int transferServerOpenings = 0;
    std::optional<int> endedWith;

protected:
    [[noreturn]] void EndProgram(int exitCode) override {
        endedWith = exitCode;
        throw SilentAbort();
    }
    void RequestGroupCalendar() override { ++downloads; }
    void OpenTransferServer() override { ++transferServerOpenings; }
};

// The events a scheduler shows in the weeks of the month that holds the day.
inline int eventsShownInMonth(TScheduler& scheduler, int day) {
    scheduler.GoToDate(day, gdmMonth);
    return scheduler.Events().count();
}

} // namespace kelmo::test
