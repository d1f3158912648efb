// Presence on the network: the presence object alone on a fake endpoint, with
// synthetic datagrams and ageing ticks, and the main window's online display
// and reactions to the serving manager.
#include "platform/app/scripted_ask_service.h"
#include "platform/widgets/frame_animator.h"
#include "shared-app/presence/peer_list.h"
#include "tests/shared-app/fake_datagram_port.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Delivers datagrams by hand and moves the ages on with explicit age() calls, so the presence
// rules are checked without a network or running timers. The first two fixtures hold a bare
// Presence, one for each role, and record its signals as strings in lists that are compared whole,
// so a surplus or misplaced signal fails too. The last fixture sends the same datagrams through
// the main form's port and reads its labels, panels, peer list and download count. A manager has
// to send its name before O!M, and the online state follows only at the next tick.
const QHostAddress kOwn("10.213.0.1");
const QHostAddress kManager("10.213.0.2");
const QHostAddress kOther("10.213.0.3");

// Both texts are compared with the first status panel, which is empty while the manager is online
// and not correcting.
const char* const kCorrecting = "The KelmoManager is correcting the Calendar, please wait...";
const char* const kOfflineText =
    "If the KelmoServer is offline, you can view the KelmoCalendar, but not make changes.";

// Name@address, "*" for the manager's row.
QStringList rowsOf(const PeerTable& table) {
    QStringList rows;
    for (const Peer& peer : table.rows())
        rows << QString::fromStdString(peer.name) + "@" + peer.address + (peer.manager ? "*" : "");
    return rows;
}

class PresenceTest : public testing::Test {
protected:
    explicit PresenceTest(PresenceRole role = PresenceRole::User) : presence_(role) {
        // With the timer off, rows age only when a test calls age().
        presence_.ageingTimer()->setEnabled(false);
        QObject::connect(&presence_, &Presence::managerAnnounced,
                         [this](const QString& address) { events_ << "announced " + address; });
        QObject::connect(&presence_, &Presence::managerFound, [this] { events_ << "found"; });
        QObject::connect(&presence_, &Presence::managerLost, [this] { events_ << "lost"; });
        QObject::connect(&presence_, &Presence::noticeFromManager,
                         [this](const QByteArray& notice, const QString& address) {
                             events_ << QString::fromLatin1(notice) + " " + address;
                         });
        // This signal also comes for command words such as O!M, but not for a new name that a full
        // table turns away.
        QObject::connect(&presence_, &Presence::heard,
                         [this](const QByteArray& datagram, const QHostAddress&) {
                             heard_ << QString::fromLatin1(datagram);
                         });
    }
    void hear(const char* datagram, const QHostAddress& from) { port_.deliver(datagram, from); }
    // The serving manager announces itself as it does every 2 s.
    void managerAnnounces() {
        // The name comes first because O!M marks only a row that its sender's address already has.
        hear("MANAGER", kManager);
        hear("O!M", kManager);
    }
    QStringList rows() const { return rowsOf(presence_.peers()); }

    // The initializer of port_ installs the fake in presence_, so presence_ must be declared
    // before it.
    Presence presence_;
    FakeDatagramPort& port_ = installFakePort(presence_);
    QStringList events_;
    QStringList heard_;
};

TEST_F(PresenceTest, TheAnnouncementIsSentEveryTickAndAFailedSendSkipsTheRest) {
    EXPECT_EQ(presence_.broadcastTimer()->interval(), 2000);
    EXPECT_FALSE(presence_.broadcastTimer()->enabled()) << "until start-up has ended";
    presence_.announce();
    EXPECT_TRUE(port_.sent.isEmpty()) << "nothing to announce yet";
    presence_.setAnnouncement([] { return std::vector<std::string>{"MGR", "O!M"}; });
    presence_.announce();
    EXPECT_EQ(port_.sent, (QStringList{"MGR", "O!M"}));
    // The fake records a failed send as well: the list grows by "MGR" alone, and "O!M" is not
    // tried after it.
    port_.sends = false;
    presence_.announce();
    EXPECT_EQ(port_.sent, (QStringList{"MGR", "O!M", "MGR"}));
}

TEST_F(PresenceTest, NamesGetARowInOrderOfFirstAppearanceAndARefreshedAge) {
    hear("WS07", kOwn);
    hear("ANNA", kOther);
    EXPECT_EQ(rows(), (QStringList{"WS07@10.213.0.1", "ANNA@10.213.0.3"}));
    EXPECT_EQ(presence_.peers().at(0).age, std::nullopt) << "unset until the next announcement";
    // The first datagram creates the row without an age; the second finds the name and sets its
    // age to 0.
    hear("WS07", kOwn);
    EXPECT_EQ(rows().size(), 2) << "a known name refreshes its row";
    EXPECT_EQ(presence_.peers().at(0).age, 0);
    EXPECT_EQ(heard_, (QStringList{"WS07", "ANNA", "WS07"}));
}

TEST_F(PresenceTest, DatagramWordsNeverGetARow) {
    for (const char* word : {"O!M", "n!o", "Zabiraite", "ZabirVGr", "VsemZakr", "IamIzmen"})
        hear(word, kOther);
    EXPECT_TRUE(rows().isEmpty());
    hear("o!m", kOther);
    EXPECT_EQ(rows(), QStringList{"o!m@10.213.0.3"}) << "words compare case-sensitively";
}

TEST_F(PresenceTest, ManagerMarkFollowsTheSendersRowWhereverItStands) {
    hear("MANAGER", kManager);
    hear("WS07", kOwn); // heard between the manager's name and its O!M
    hear("O!M", kManager);
    EXPECT_EQ(rows(), (QStringList{"MANAGER@10.213.0.2*", "WS07@10.213.0.1"}));
    EXPECT_EQ(events_, QStringList{"announced 10.213.0.2"});

    // The address has no row yet, so there is neither a mark nor a second announcement.
    hear("O!M", kOther);
    EXPECT_EQ(rows(), (QStringList{"MANAGER@10.213.0.2*", "WS07@10.213.0.1"}))
        << "an O!M from an address without a row marks nothing";
    EXPECT_EQ(events_.size(), 1);
}

TEST_F(PresenceTest, PeerTableAgedOverTicks) {
    // GONE is heard once and its unset age counts as 0: the ticks make it 1, then 2, and the third
    // removes the row.
    hear("GONE", kOther);
    managerAnnounces();
    presence_.age();
    EXPECT_EQ(presence_.peers().at(0).age, 1);
    presence_.age();
    // Being heard again puts the manager's age back to 0, so the third tick makes it 1, the fourth
    // 2, and the fifth removes it.
    managerAnnounces();
    // Third tick: GONE goes; the manager's row behind it is still aged and counted.
    presence_.age();
    EXPECT_EQ(rows(), QStringList{"MANAGER@10.213.0.2*"});
    EXPECT_EQ(presence_.peers().at(0).age, 1);
    EXPECT_TRUE(presence_.online());
    presence_.age();
    EXPECT_TRUE(presence_.online());
    presence_.age();
    EXPECT_TRUE(rows().isEmpty()) << "a silent manager goes at the third tick";
    EXPECT_EQ(presence_.state(), OnlineState::Offline) << "and the tick that removes it is offline";
}

TEST_F(PresenceTest, OnlineStateChangesOncePerChangeFromTheFirstTick) {
    EXPECT_EQ(presence_.state(), OnlineState::Unknown);
    // The state is Unknown until now, so even a tick without a manager reports a change. The next
    // silent tick reports nothing.
    presence_.age();
    EXPECT_EQ(events_, QStringList{"lost"}) << "the first tick shows one of the states";
    presence_.age();
    // "announced" comes at once with each O!M, while "found" waits for the tick and comes only
    // once, which gives the order of the list below.
    managerAnnounces();
    presence_.age();
    managerAnnounces();
    presence_.age();
    EXPECT_EQ(events_, (QStringList{"lost", "announced 10.213.0.2", "found",
                                    "announced 10.213.0.2"}));
    // The row goes at once, but "lost" is reported by the tick that follows.
    hear("n!o", kManager);
    presence_.age();
    EXPECT_EQ(events_.last(), "lost") << "a leaving manager goes offline at the next tick";
    EXPECT_FALSE(presence_.online());
}

TEST_F(PresenceTest, ANewNameBeyondAFullTableIsNotHeardAndAKnownOneStillIs) {
    // All the names come from one address, so the limit counts names and not addresses. Row 7
    // holds PC7.
    for (int index = 0; index < PeerTable::kMaxRows; ++index)
        hear(("PC" + std::to_string(index)).c_str(), kOther);
    heard_.clear();
    hear("LATE", kOwn);
    hear("PC7", kOther);
    managerAnnounces(); // a new name too
    EXPECT_EQ(presence_.peers().size(), PeerTable::kMaxRows);
    // LATE and MANAGER are new names and are dropped unheard. O!M is a word and needs no row, so
    // it is still heard.
    EXPECT_EQ(heard_, (QStringList{"PC7", "O!M"}));
    EXPECT_EQ(presence_.peers().at(7).age, 0);
    // The two are LATE and MANAGER.
    EXPECT_EQ(presence_.peers().takeIgnoredNames(), 2);

    hear("n!o", kOther); // every row goes: room again
    hear("LATE", kOwn);
    EXPECT_EQ(rows(), QStringList{"LATE@10.213.0.1"});
}

TEST_F(PresenceTest, LeavingRemovesEveryRowOfTheAddress) {
    hear("OLDNAME", kOther);
    hear("WS07", kOwn);
    hear("NEWNAME", kOther);
    // In the user role both rows of the address go; in the manager role only the first one does.
    hear("n!o", kOther);
    EXPECT_EQ(rows(), QStringList{"WS07@10.213.0.1"});
}

TEST_F(PresenceTest, NoticesAreTakenFromTheManagersRowAlone) {
    for (const char* notice : {"Zabiraite", "ZabirVGr", "VsemZakr"})
        hear(notice, kManager);
    EXPECT_TRUE(events_.isEmpty()) << "no serving manager yet";

    managerAnnounces();
    // Gives the other address a row of its own, so its notices are ignored for lacking the
    // manager's mark and not for being unknown.
    hear("INTRUDER", kOther);
    events_.clear();
    for (const QHostAddress& from : {kOther, kManager}) {
        // IamIzmen raises no event even from the manager, because it is meant for the manager
        // role. That leaves three events out of eight datagrams.
        for (const char* notice : {"Zabiraite", "ZabirVGr", "VsemZakr", "IamIzmen"})
            hear(notice, from);
    }
    EXPECT_EQ(events_, (QStringList{"Zabiraite 10.213.0.2", "ZabirVGr 10.213.0.2",
                                    "VsemZakr 10.213.0.2"}));
    EXPECT_EQ(rows().size(), 2);
}

// Runs the same fixture in the manager role. The signals of that role go to told_, while events_
// keeps listening for those of the user role and has to stay empty.
class ManagerPresenceTest : public PresenceTest {
protected:
    ManagerPresenceTest() : PresenceTest(PresenceRole::Manager) {
        QObject::connect(&presence_, &Presence::servingManagerHeard, [this](const std::string& name) {
            told_ << "serving " + QString::fromStdString(name);
        });
        QObject::connect(&presence_, &Presence::userNamed,
                         [this](const std::string& name, const QString& address) {
                             told_ << "user " + QString::fromStdString(name) + " " + address;
                         });
        QObject::connect(&presence_, &Presence::userChanged,
                         [this](const QString& address) { told_ << "changed " + address; });
    }
    QStringList told_;
};

// The words are parsed here once: the manager's roles hear typed signals.
TEST_F(ManagerPresenceTest, TheManagerIsToldOfServingManagersUsersAndUploads) {
    struct Case {
        const char* datagram;
        const char* from;
        QStringList told;
    };
    const Case cases[] = {
        {"ANNA", "10.213.0.3", {"user ANNA 10.213.0.3"}},
        {"MGR", "10.213.0.1", {"user MGR 10.213.0.1"}},
        {"IamIzmen", "10.213.0.3", {"changed 10.213.0.3"}},
        {"BOSS", "10.213.0.2", {"user BOSS 10.213.0.2"}},
        {"O!M", "10.213.0.2", {"serving BOSS"}},
        {"O!M", "10.213.0.9", {}},
        {"A=B", "10.213.0.4", {}},
        {"Zabiraite", "10.213.0.2", {}},
        {"VsemZakr", "10.213.0.2", {}},
        {"n!o", "10.213.0.3", {}},
    };
    for (const Case& c : cases) {
        told_.clear();
        hear(c.datagram, QHostAddress(QString::fromLatin1(c.from)));
        EXPECT_EQ(told_, c.told) << c.datagram << " from " << c.from;
    }
    EXPECT_TRUE(events_.isEmpty()) << "nothing of the user program's";
}

TEST_F(ManagerPresenceTest, TheManagerKeepsTheTableAloneAndLeavingTakesTheFirstRow) {
    hear("ANNA", kOther);
    hear("MGR", kOwn);
    hear("ANNA2", kOther);
    managerAnnounces();
    hear("Zabiraite", kManager);
    // The address has the rows ANNA and ANNA2. Only ANNA, the first, is removed.
    hear("n!o", kOther);
    EXPECT_EQ(rows(), (QStringList{"MGR@10.213.0.1", "ANNA2@10.213.0.3", "MANAGER@10.213.0.2*"}));
    for (int tick = 0; tick < 2; ++tick)
        presence_.age();
    EXPECT_EQ(presence_.state(), OnlineState::Unknown);
    EXPECT_TRUE(events_.isEmpty()) << "no online state, announcement or notices";
    // Words count as well: three user names, MANAGER, O!M, Zabiraite and n!o make seven.
    EXPECT_EQ(heard_.size(), 7);
}

// The main window: what it shows of the presence and what the serving
// manager makes it do.
class OnlineDisplayTest : public testing::Test {
protected:
    // Schetchik is switched off before loading, and the tests move the ages on through tick().
    // Clearing the broadcasts afterwards leaves only what a test itself causes.
    void SetUp() override {
        form_.Schetchik->setEnabled(false);
        form_.loaded();
        form_.broadcasts.clear();
    }
    void hear(const char* datagram, const QHostAddress& from) { form_.port.deliver(datagram, from); }
    void managerAnnounces() {
        hear("MANAGER", kManager);
        hear("O!M", kManager);
    }
    void tick() { form_.presence().age(); }
    QString serverState() const { return form_.statusPanels().panelText(0); }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
};

TEST_F(OnlineDisplayTest, TheOwnNameIsAnnouncedAndShownInThePeerList) {
    EXPECT_TRUE(form_.TimerRassylki->enabled());
    // Stopped so that the explicit announce() is the only source of broadcasts.
    form_.TimerRassylki->setEnabled(false);
    form_.presence().announce();
    ASSERT_EQ(form_.broadcasts, QStringList{"WS07"});
    // Sending the name adds no row; the program lists itself when it hears its own datagram, as it
    // would any other.
    hear("WS07", kOwn);
    EXPECT_EQ(form_.LastDatagram, "WS07");
    // The list is repainted some time after the datagram, so its rows have to be waited for.
    ASSERT_TRUE(waitUntil([&] { return form_.TreeList1->rowCount() == 1; }));
    EXPECT_EQ(form_.TreeList1->hostName(0), "WS07");
    EXPECT_EQ(form_.TreeList1->cell(0, "clnIPAddress"), "10.213.0.1");
    EXPECT_EQ(form_.TreeList1GetNodeImageIndex(0), 0);
    managerAnnounces();
    ASSERT_TRUE(waitUntil([&] { return form_.TreeList1->rowCount() == 2; }));
    // Image 1 marks the manager's row and image 0 a user's.
    EXPECT_EQ(form_.TreeList1GetNodeImageIndex(1), 1);
}

TEST_F(OnlineDisplayTest, AFloodOfNamesIsCappedAndRepaintedOncePerTick) {
    for (int index = 0; index < 1000; ++index)
        hear(("FLOOD" + std::to_string(index)).c_str(), kOther);
    EXPECT_EQ(form_.presence().peers().size(), PeerTable::kMaxRows);
    // No events are processed during the loop, so the table is full while the list has not been
    // painted once.
    EXPECT_EQ(form_.TreeList1->rowCount(), 0) << "not repainted for every datagram";
    ASSERT_TRUE(
        waitUntil([&] { return form_.TreeList1->rowCount() == PeerTable::kMaxRows; }));
    // Rows count from 0, so the last of the 256 is FLOOD255.
    EXPECT_EQ(form_.TreeList1->hostName(PeerTable::kMaxRows - 1), "FLOOD255");

    testing::internal::CaptureStderr();
    tick();
    // The second tick shows that the count is reset once reported. Of 1000 names 256 got a row,
    // which leaves 744.
    tick();
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string counted = "744 new names were ignored: 256 programs are listed already\n";
    EXPECT_NE(errors.find(counted), std::string::npos) << errors;
    // The first and the last occurrence are the same one, so the word was written once.
    EXPECT_EQ(errors.find("ignored"), errors.rfind("ignored")) << "counted once, at the next tick";
}

TEST_F(OnlineDisplayTest, ManagerGoesOnlineAtTheNextTickAndIsAskedForTheCalendarOnce) {
    tick();
    EXPECT_EQ(form_.Label1->text(), " Offline...");
    EXPECT_FALSE(form_.Online());
    EXPECT_EQ(serverState(), kOfflineText);

    managerAnnounces();
    // The download starts with the O!M itself, while the form still shows Offline until the tick
    // below.
    EXPECT_EQ(form_.downloads, 1);
    EXPECT_EQ(form_.serverAddress(), "10.213.0.2");
    EXPECT_TRUE(form_.ServerCalendarRequested);
    managerAnnounces();
    EXPECT_EQ(form_.downloads, 1) << "only the first O!M downloads";

    tick();
    EXPECT_EQ(form_.Label1->text(), " Online!");
    EXPECT_TRUE(form_.Online());
    EXPECT_EQ(serverState(), "");
    EXPECT_TRUE(form_.GIFAnimator1->animating());
    // isVisibleTo asks whether the image would show along with the form, so it also works while
    // the form itself is not shown.
    EXPECT_TRUE(form_.ImageMyColor->isVisibleTo(&form_));
    EXPECT_FALSE(form_.ImageMyBW->isVisibleTo(&form_));
}

TEST_F(OnlineDisplayTest, TheFirstAnnouncementDuringAnEditDownloadsNothing) {
    form_.exchange().editBegan();
    managerAnnounces();
    EXPECT_EQ(form_.downloads, 0);
    // The request is put off and not used up: the flag stays false, so the next announcement after
    // the edit downloads.
    EXPECT_FALSE(form_.ServerCalendarRequested);
    form_.exchange().editEnded();
    managerAnnounces();
    EXPECT_EQ(form_.downloads, 1);
}

TEST_F(OnlineDisplayTest, SilentManagerAgesOutAtTheThirdTickWhichGoesOffline) {
    managerAnnounces();
    managerAnnounces(); // the second announcement sets the age
    // The age goes from 0 to 1 here and to 2 at the next tick, both still online; the third tick
    // removes the row.
    tick();
    ASSERT_EQ(form_.Label1->text(), " Online!");
    // Made writable first, so that the false read below can only come from going offline.
    form_.SetMyResourceWritable();

    tick();
    EXPECT_EQ(form_.Label1->text(), " Online!");
    tick();
    EXPECT_EQ(form_.presence().peers().size(), 0);
    EXPECT_EQ(form_.Label1->text(), " Offline...") << "the tick that removes the row";
    EXPECT_EQ(serverState(), kOfflineText);
    EXPECT_FALSE(form_.MyResourceWritable);
    EXPECT_TRUE(form_.Scheduler->ReadOnly());
    EXPECT_FALSE(form_.GIFAnimator1->animating());
    EXPECT_EQ(form_.GIFAnimator1->currentFrame(), TForm1::kOfflineFrame);
    EXPECT_TRUE(form_.ImageGrpBW->isVisibleTo(&form_));
    EXPECT_FALSE(form_.ImageGrpColor->isVisibleTo(&form_));
}

TEST_F(OnlineDisplayTest, NoticesFromTheManagerAct) {
    managerAnnounces();
    tick();
    form_.SetMyResourceWritable();
    // The first announcement has already caused a download, so the notices are counted from here.
    const int before = form_.downloads;

    hear("Zabiraite", kManager);
    EXPECT_EQ(form_.downloads, before + 1);
    // Both notices download, but only ZabirVGr marks the update as merged.
    EXPECT_FALSE(form_.exchange().MergedUpdateReceived());
    hear("ZabirVGr", kManager);
    EXPECT_EQ(form_.downloads, before + 2);
    EXPECT_TRUE(form_.exchange().MergedUpdateReceived());
    form_.exchange().editBegan();
    hear("Zabiraite", kManager);
    // During an edit the file is still fetched at once; only loading it into the group calendar is
    // left pending.
    EXPECT_TRUE(form_.exchange().GroupReloadPending());
    EXPECT_EQ(form_.downloads, before + 3) << "the download runs at once during an edit";

    hear("VsemZakr", kManager);
    EXPECT_FALSE(form_.MyResourceWritable);
    EXPECT_EQ(serverState(), kCorrecting);
    EXPECT_EQ(form_.Label1->text(), " Online!") << "the state does not change";
}

TEST_F(OnlineDisplayTest, NoticesFromAnyOtherAddressChangeNothing) {
    managerAnnounces();
    hear("INTRUDER", kOther);
    tick();
    // Writable and in the middle of an edit, the form would show the effect of any of these
    // notices: a lost right, a pending reload or another download.
    form_.SetMyResourceWritable();
    form_.exchange().editBegan();
    const int before = form_.downloads;

    for (const char* notice : {"Zabiraite", "ZabirVGr", "VsemZakr"})
        hear(notice, kOther);
    EXPECT_EQ(form_.downloads, before);
    EXPECT_EQ(form_.serverAddress(), "10.213.0.2");
    EXPECT_FALSE(form_.exchange().MergedUpdateReceived());
    EXPECT_FALSE(form_.exchange().GroupReloadPending());
    EXPECT_TRUE(form_.MyResourceWritable);
    EXPECT_EQ(serverState(), "");
}

TEST_F(OnlineDisplayTest, ClosingStopsTheBroadcastAndSaysGoodbye) {
    EXPECT_TRUE(form_.TimerRassylki->enabled());
    EXPECT_TRUE(form_.close());
    EXPECT_FALSE(form_.TimerRassylki->enabled());
    // The goodbye is the only broadcast, so no name is sent after it that would list the program
    // again.
    EXPECT_EQ(form_.broadcasts, QStringList{"n!o"});
}

} // namespace
