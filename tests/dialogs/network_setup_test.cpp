// The Traffic Management window on a fake main window with three adapters.
#include "dialogs/network_setup.h"
#include "platform/app/scripted_ask_service.h"
#include "tests/support/fake_window_context.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The adapters made here differ in name, description and address alone. They share one hardware
// address, type and netmask, so a test tells them apart by values such as "eth1 card" or 10.2.0.5.
NetworkAdapter adapter(const char* name, const char* address) {
    NetworkAdapter result;
    result.name = name;
    result.description = QString(name) + " card";
    result.hardwareAddress = "02:00:00:00:00:01";
    result.type = "Ethernet";
    result.address = QHostAddress(address);
    result.netmask = QHostAddress("255.255.255.0");
    return result;
}

// The tests change program_ first and then call open(), which builds the window on its context.
// What the window saves is read back from program_.number. window_ is declared last, so the window
// is destroyed before the context it was built on.
class NetworkSetupWindow : public testing::Test {
protected:
    void SetUp() override {
        program_.adapters = {adapter("eth0", "10.1.0.5"), adapter("eth1", "10.2.0.5"),
                             adapter("eth2", "10.3.0.5")};
        // Details are given for eth1 alone. Fields left unset here, such as the time the lease was
        // obtained, must show up as empty rows.
        AdapterDetails second;
        second.gateway = "10.2.0.1";
        second.arpProxy = true;
        second.nameServers = {"10.2.0.53", "10.2.0.54"};
        second.dhcpEnabled = true;
        second.dhcpServer = "10.2.0.2";
        second.leaseExpires = "2026/12/20 10:00:00";
        program_.details["eth1"] = second;
    }
    // A second call builds a new window and then destroys the previous one, so a reference from an
    // earlier call must not be used afterwards. created() runs before show(), and the tests look
    // at the window in that state.
    TNetworkSetup& open() {
        window_ = std::make_unique<TNetworkSetup>(program_.context());
        window_->created();
        window_->show();
        return *window_;
    }
    // Turns the tree into "name=value" lines, from columns 0 and 1 of its top-level items, so that
    // one comparison checks names, values and their order.
    QStringList shownRows() const {
        QStringList rows;
        for (int row = 0; row < window_->TreeList6->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = window_->TreeList6->topLevelItem(row);
            rows << item->text(0) + "=" + item->text(1);
        }
        return rows;
    }

    ScriptedAskService asked_;
    FakeWindowContext program_;
    std::unique_ptr<TNetworkSetup> window_;
};

TEST_F(NetworkSetupWindow, ListsTheAdaptersAndOpensOnTheStoredOne) {
    // The stored number counts from one while list rows count from zero: "2" selects row 1, which
    // is eth1.
    program_.number = "2";
    TNetworkSetup& window = open();
    ASSERT_EQ(window.lbNIC->count(), 3);
    EXPECT_EQ(window.lbNIC->item(0)->text(), "eth0 card");
    EXPECT_EQ(window.lbNIC->currentRow(), 1);
    EXPECT_EQ(window.TextLabel4->text(), "2");
    EXPECT_EQ(window.TextLabel5->text(), "10.2.0.5");
    EXPECT_EQ(shownRows(),
              (QStringList{"Description=eth1 card", "AdapterID=eth1",
                           "PhysicalAddress=02:00:00:00:00:01", "AdapterType=Ethernet",
                           "DHCPEnabled=TRUE", "DHCPServer=10.2.0.2", "Gateway=10.2.0.1",
                           "SubnetMask=255.255.255.0", "IPAddress=10.2.0.5", "OtherIPAddresses=",
                           "LeaseExpires=2026/12/20 10:00:00", "LeaseObtained=", "UsesWINS=FALSE",
                           "PrimaryWINSServer=", "SecondaryWINSServer=", "ARPProxy=TRUE",
                           "DNSEnabled=TRUE", "DNSServer=10.2.0.53, 10.2.0.54"}));

    // Stored text that names no adapter falls back to the first row: empty text, 0, which is below
    // the first number, 4 with three adapters, and text that is no number.
    for (const char* stored : {"", "0", "4", "x"}) {
        program_.number = stored;
        EXPECT_EQ(open().lbNIC->currentRow(), 0) << stored;
    }
}

TEST_F(NetworkSetupWindow, TheThirdLineSavedWritesThreeAndCancelWritesNothing) {
    TNetworkSetup& window = open();
    window.lbNIC->setCurrentRow(2);
    // Setting the current row from code is not a mouse click and sends no click signal, so the
    // click handler is called directly to fill the details.
    window.lbNICClick();
    EXPECT_TRUE(shownRows().contains("AdapterID=eth2"));
    window.BtnCancel1->click();
    // The test stores no number of its own, so "1" is the value the fake starts with, and Cancel
    // leaves it there although row 2 was chosen.
    EXPECT_EQ(program_.number, "1");

    TNetworkSetup& again = open();
    again.lbNIC->setCurrentRow(2);
    // Saving takes the list's current row plus one, so row 2 is stored as "3". The test does not
    // call lbNICClick() before it.
    again.btnSave2->click();
    EXPECT_EQ(program_.number, "3");
    EXPECT_FALSE(again.isVisible());
}

TEST_F(NetworkSetupWindow, WithoutAdaptersNothingCanBeSaved) {
    // The adapters are removed before the window opens, as it takes its list from the context. The
    // details of eth1 stay behind in program_ but must not produce any rows.
    program_.adapters.clear();
    TNetworkSetup& window = open();
    EXPECT_EQ(window.lbNIC->count(), 0);
    EXPECT_FALSE(window.btnSave2->isEnabled());
    EXPECT_EQ(window.TreeList6->topLevelItemCount(), 0);
    EXPECT_EQ(program_.number, "1");
}

} // namespace
