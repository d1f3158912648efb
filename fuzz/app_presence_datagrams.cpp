// Datagrams come from any computer on the network: whatever arrives, in any
// order and between any ageing ticks, the handler must not crash, no datagram
// word may become a peer, and no socket may be opened.
#include "fuzz/open_sockets.h"
#include "user-app/main_window.h"
#include "user-app/presence/datagrams.h"
#include "user-app/presence/peer_list.h"
#include "user-app/program_settings.h"
#include "platform/text/code_page.h"

#include <QApplication>
#include <cstdint>
#include <cstdlib>

namespace {

// The window with its transfer left out: what the datagrams ask to download
// or send goes nowhere.
class UnconnectedForm : public kelmo::TForm1 {
public:
    using TForm1::TForm1;

protected:
    bool Broadcast(const std::string&) override { return true; }
    void RequestGroupCalendar() override {}
    void OpenTransferServer() override {}
};

kelmo::TForm1& form() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)application;
    // Never destroyed: its end would store component states in the working
    // directory. Without its creation handler no endpoint is opened, so nothing
    // is sent.
    static kelmo::TForm1* window = new UnconnectedForm(kelmo::kelmoUserSettings());
    return *window;
}

} // namespace

// Records: a control byte (bits 0-1 the sender of four, bit 2 an ageing tick
// after the datagram), a length byte, then that many datagram bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelmo::TForm1& window = form();
    static const int sockets = kelmo::fuzz::openSockets();
    window.TreeList1->clear();
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t control = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const QByteArray datagram(reinterpret_cast<const char*>(data + at + 2),
                                  static_cast<qsizetype>(length));
        at += 2 + length;
        window.UDPPort1DataIn(datagram, QHostAddress(0x0AD50001u + (control & 3)));
        if (control & 4)
            window.SchetchikTimer();
        for (int row = 0; row < window.TreeList1->rowCount(); ++row) {
            if (kelmo::isDatagramWord(kelmo::toCodePage(window.TreeList1->hostName(row))))
                std::abort();
        }
    }
    if (kelmo::fuzz::openSockets() > sockets)
        std::abort();
    return 0;
}
