// The Traffic Management window on the system's own adapter query, in a
// network namespace of the test's own with three adapters, a default route
// through the first and proxy ARP on the second. The namespace is the
// test's thread's alone and is left at the end; it needs the private
// namespace of scripts/in-netns.sh to be made in.
#include "dialogs/network_setup.h"
#include "platform/app/scripted_ask_service.h"
#include "tests/user-app/isolated_form.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A fresh network namespace for the calling thread, left again at the end.
class OwnNetworkNamespace {
public:
    OwnNetworkNamespace() : original_(open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)) {
        entered_ = original_ >= 0 && unshare(CLONE_NEWNET) == 0;
    }
    ~OwnNetworkNamespace() {
        if (entered_)
            setns(original_, CLONE_NEWNET);
        if (original_ >= 0)
            close(original_);
    }
    bool entered() const { return entered_; }

private:
    int original_;
    bool entered_ = false;
};

QString rowValue(const TNetworkSetup& window, const QString& name) {
    for (int row = 0; row < window.TreeList6->topLevelItemCount(); ++row) {
        if (window.TreeList6->topLevelItem(row)->text(0) == name)
            return window.TreeList6->topLevelItem(row)->text(1);
    }
    return "(missing)";
}

TEST(TrafficManagement, ThreeAdaptersOfTheSystemInTheirOrderWithTheirDetails) {
    if (qEnvironmentVariable("KELMO_IN_NETNS") != "1")
        GTEST_SKIP() << "needs the private network namespace of scripts/in-netns.sh";
    OwnNetworkNamespace space;
    if (!space.entered())
        GTEST_SKIP() << "no network namespace can be made here";
    // Some kernels come without the dummy driver; a bridge without ports
    // stands in for it, as in scripts/in-netns.sh.
    const char* setup =
        "add() { ip link add $1 type dummy 2>/dev/null || ip link add $1 type bridge; }"
        "; ip link set lo up && add kelmoa && add kelmob && add kelmoc"
        " && ip addr add 10.91.1.5/24 dev kelmoa && ip addr add 10.91.2.5/24 dev kelmob"
        " && ip addr add 10.91.3.5/24 dev kelmoc"
        " && ip link set kelmoa up && ip link set kelmob up && ip link set kelmoc up"
        " && ip route add default via 10.91.1.254 dev kelmoa onlink"
        " && echo 1 > /proc/sys/net/ipv4/conf/kelmob/proxy_arp";
    ASSERT_EQ(std::system((std::string("sh -c '") + setup + "' 2>&1").c_str()), 0);

    ProgramFolder folder;
    ScriptedAskService asked;
    IsolatedForm form;
    form.IPInfo1.adapters = [] { return networkAdapters(); };
    form.AdapterLabel->setText("2");
    TNetworkSetup window(form.windowContext());
    window.created();
    window.show();

    ASSERT_EQ(window.lbNIC->count(), 3);
    EXPECT_EQ(window.lbNIC->currentRow(), 1) << "opens on the stored adapter";
    EXPECT_EQ(rowValue(window, "AdapterID"), "kelmob");
    EXPECT_EQ(rowValue(window, "IPAddress"), "10.91.2.5");
    EXPECT_EQ(rowValue(window, "SubnetMask"), "255.255.255.0");
    EXPECT_EQ(rowValue(window, "ARPProxy"), "TRUE");
    EXPECT_EQ(rowValue(window, "Gateway"), "");
    EXPECT_EQ(rowValue(window, "UsesWINS"), "FALSE");
    EXPECT_EQ(window.TreeList6->topLevelItemCount(), 18);

    window.lbNIC->setCurrentRow(0);
    window.lbNICClick();
    EXPECT_EQ(rowValue(window, "AdapterID"), "kelmoa");
    EXPECT_EQ(rowValue(window, "Gateway"), "10.91.1.254");
    EXPECT_EQ(rowValue(window, "ARPProxy"), "FALSE");

    window.lbNIC->setCurrentRow(2);
    window.lbNICClick();
    EXPECT_EQ(window.TextLabel4->text(), "3");
    EXPECT_EQ(window.TextLabel5->text(), "10.91.3.5");
    window.btnSave2->click();
    EXPECT_EQ(form.AdapterLabel->text(), "3");
}

} // namespace
