// Presence on the network with synthetic datagrams and ageing ticks.
#include "platform/app/scripted_ask_service.h"
#include "tests/user-app/isolated_form.h"
#include "user-app/presence/peer_list.h"
#include "platform/widgets/frame_animator.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QHostAddress kOwn("10.213.0.1");
const QHostAddress kManager("10.213.0.2");
const QHostAddress kOther("10.213.0.3");

const char* const kCorrecting = "The KelmoManager is correcting the Calendar, please wait...";
const char* const kOfflineText =
    "If the KelmoServer is offline, you can view the KelmoCalendar, but not make changes.";

class PresenceTest : public testing::Test {
protected:
    void SetUp() override {
        form_.Schetchik->setEnabled(false);
        form_.loaded();
        form_.broadcasts.clear();
    }
    void hear(const char* datagram, const QHostAddress& from) {
        form_.UDPPort1DataIn(QByteArray(datagram), from);
    }
    // The serving manager announces itself as it does every 2 s.
    void managerAnnounces() {
        hear("MANAGER", kManager);
        hear("O!M", kManager);
    }
    QStringList rows() const {
        QStringList names;
        for (int row = 0; row < form_.TreeList1->rowCount(); ++row)
            names << form_.TreeList1->hostName(row) + "@" + form_.TreeList1->ipAddress(row) +
                         (form_.TreeList1->isManager(row) ? "*" : "");
        return names;
    }
    QString serverState() const { return form_.statusPanels().panelText(0); }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
};

TEST_F(PresenceTest, OwnAnnouncementListsTheProgramItself) {
    form_.TimerRassylkiTimer();
    ASSERT_EQ(form_.broadcasts, QStringList{"WS07"});
    hear("WS07", kOwn);
    EXPECT_EQ(rows(), QStringList{"WS07@10.213.0.1"});
    EXPECT_EQ(form_.LastDatagram, "WS07");
    EXPECT_EQ(form_.TreeList1GetNodeImageIndex(0), 0);
    hear("WS07", kOwn);
    EXPECT_EQ(rows().size(), 1) << "a known name refreshes its row";
    EXPECT_EQ(form_.TreeList1->age(0), 0);
}

TEST_F(PresenceTest, LeavingRemovesEveryRowOfTheAddress) {
    hear("OLDNAME", kOther);
    hear("WS07", kOwn);
    hear("NEWNAME", kOther);
    hear("n!o", kOther);
    EXPECT_EQ(rows(), QStringList{"WS07@10.213.0.1"});
}

TEST_F(PresenceTest, DatagramWordsNeverGetARow) {
    for (const char* word : {"O!M", "n!o", "Zabiraite", "ZabirVGr", "VsemZakr", "IamIzmen"})
        hear(word, kOther);
    EXPECT_TRUE(rows().isEmpty());
    hear("o!m", kOther);
    EXPECT_EQ(rows(), QStringList{"o!m@10.213.0.3"}) << "words compare case-sensitively";
}

TEST_F(PresenceTest, ManagerGoesOnlineAtTheNextTickAndIsAskedForTheCalendarOnce) {
    form_.SchetchikTimer();
    EXPECT_EQ(form_.Label1->text(), " Offline...");
    EXPECT_EQ(serverState(), kOfflineText);

    managerAnnounces();
    EXPECT_EQ(rows(), QStringList{"MANAGER@10.213.0.2*"});
    EXPECT_EQ(form_.TreeList1GetNodeImageIndex(0), 1);
    EXPECT_EQ(form_.downloads, 1);
    EXPECT_EQ(form_.ServerAddress, "10.213.0.2");
    EXPECT_TRUE(form_.ServerCalendarRequested);
    managerAnnounces();
    EXPECT_EQ(form_.downloads, 1) << "only the first O!M downloads";

    form_.SchetchikTimer();
    EXPECT_EQ(form_.Label1->text(), " Online!");
    EXPECT_EQ(serverState(), "");
    EXPECT_TRUE(form_.GIFAnimator1->animating());
    EXPECT_TRUE(form_.ImageMyColor->isVisibleTo(&form_));
    EXPECT_FALSE(form_.ImageMyBW->isVisibleTo(&form_));
    EXPECT_TRUE(form_.OnlineShown);
    EXPECT_FALSE(form_.OfflineShown);
}

TEST_F(PresenceTest, SilentManagerAgesOutAtTheThirdTickWhichGoesOffline) {
    managerAnnounces();
    managerAnnounces(); // the second announcement sets the age
    form_.SchetchikTimer();
    ASSERT_EQ(form_.Label1->text(), " Online!");
    form_.SetMyResourceWritable();

    form_.SchetchikTimer();
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(form_.Label1->text(), " Online!");
    form_.SchetchikTimer();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(form_.Label1->text(), " Offline...") << "the tick that removes the row";
    EXPECT_EQ(serverState(), kOfflineText);
    EXPECT_FALSE(form_.MyResourceWritable);
    EXPECT_TRUE(form_.Scheduler->ReadOnly());
    EXPECT_FALSE(form_.GIFAnimator1->animating());
    EXPECT_EQ(form_.GIFAnimator1->currentFrame(), TForm1::kOfflineFrame);
    EXPECT_TRUE(form_.ImageGrpBW->isVisibleTo(&form_));
    EXPECT_FALSE(form_.ImageGrpColor->isVisibleTo(&form_));
}

TEST_F(PresenceTest, AgeingVisitsEveryRowOnceAndCountsTheManagerBehindARemovedRow) {
    hear("GONE", kOther);
    managerAnnounces();
    form_.SchetchikTimer();
    form_.SchetchikTimer();
    hear("MANAGER", kManager);
    hear("O!M", kManager);
    // Third tick: GONE goes; the manager row behind it is still aged and counted.
    form_.SchetchikTimer();
    EXPECT_EQ(rows(), QStringList{"MANAGER@10.213.0.2*"});
    EXPECT_EQ(form_.TreeList1->age(0), 1);
    EXPECT_EQ(form_.Label1->text(), " Online!");
}

TEST_F(PresenceTest, PeerHeardOnceGoesAtTheThirdTick) {
    hear("ONCE", kOther);
    form_.SchetchikTimer();
    form_.SchetchikTimer();
    EXPECT_EQ(rows().size(), 1);
    form_.SchetchikTimer();
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(PresenceTest, ManagerMarkFollowsTheSendersRowWhereverItStands) {
    hear("MANAGER", kManager);
    hear("WS07", kOwn); // heard between the manager's name and its O!M
    hear("O!M", kManager);
    EXPECT_EQ(rows(), (QStringList{"MANAGER@10.213.0.2*", "WS07@10.213.0.1"}));

    hear("O!M", kOther);
    EXPECT_EQ(rows(), (QStringList{"MANAGER@10.213.0.2*", "WS07@10.213.0.1"}))
        << "an O!M from an address without a row marks nothing";
}

TEST_F(PresenceTest, ManagerLeavingGoesOfflineAtTheNextTick) {
    managerAnnounces();
    form_.SchetchikTimer();
    hear("n!o", kManager);
    form_.SchetchikTimer();
    EXPECT_EQ(form_.Label1->text(), " Offline...");
}

TEST_F(PresenceTest, NoticesFromTheManagerAct) {
    managerAnnounces();
    form_.SchetchikTimer();
    form_.SetMyResourceWritable();
    const int before = form_.downloads;

    hear("Zabiraite", kManager);
    EXPECT_EQ(form_.downloads, before + 1);
    EXPECT_FALSE(form_.MergedUpdateReceived);
    hear("ZabirVGr", kManager);
    EXPECT_EQ(form_.downloads, before + 2);
    EXPECT_TRUE(form_.MergedUpdateReceived);
    form_.EventEditing = true;
    hear("Zabiraite", kManager);
    EXPECT_TRUE(form_.GroupReloadPending);
    EXPECT_EQ(form_.downloads, before + 3) << "the download runs at once during an edit";

    hear("VsemZakr", kManager);
    EXPECT_FALSE(form_.MyResourceWritable);
    EXPECT_EQ(serverState(), kCorrecting);
    EXPECT_EQ(form_.Label1->text(), " Online!") << "the state does not change";
}

TEST_F(PresenceTest, NoticesFromAnyOtherAddressChangeNothing) {
    managerAnnounces();
    hear("INTRUDER", kOther);
    form_.SchetchikTimer();
    form_.SetMyResourceWritable();
    form_.EventEditing = true;
    const int before = form_.downloads;

    for (const char* notice : {"Zabiraite", "ZabirVGr", "VsemZakr"})
        hear(notice, kOther);
    EXPECT_EQ(form_.downloads, before);
    EXPECT_EQ(form_.ServerAddress, "10.213.0.2");
    EXPECT_FALSE(form_.MergedUpdateReceived);
    EXPECT_FALSE(form_.GroupReloadPending);
    EXPECT_TRUE(form_.MyResourceWritable);
    EXPECT_EQ(serverState(), "");
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(PresenceTest, NoticesWithoutAServingManagerChangeNothing) {
    form_.SetMyResourceWritable();
    for (const char* notice : {"Zabiraite", "ZabirVGr", "VsemZakr"})
        hear(notice, kManager);
    EXPECT_EQ(form_.downloads, 0);
    EXPECT_TRUE(form_.MyResourceWritable);
}

TEST_F(PresenceTest, ClosingStopsTheBroadcastAndSaysGoodbye) {
    EXPECT_TRUE(form_.TimerRassylki->enabled());
    EXPECT_TRUE(form_.close());
    EXPECT_FALSE(form_.TimerRassylki->enabled());
    EXPECT_EQ(form_.broadcasts, QStringList{"n!o"});
}

} // namespace
