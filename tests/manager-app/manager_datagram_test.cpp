// The manager's datagram handler with synthetic datagrams: registration,
// renaming, marks of changed calendars, another serving manager, ageing.
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "platform/widgets/radio_group.h"
#include "tests/manager-app/manager_test_support.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Calls the manager's handler with a text and a sender's address, as if a datagram had come in,
// and checks what it changes. A text is either a computer's name or one of the fixed words for a
// changed calendar, a departure or a serving manager, and the address decides which peer it
// concerns. Peers, rights table and storage are checked separately because they may differ: during
// an edit a newcomer is a peer but has no row in the table. The timers are not started at load, so
// the tests call the publication and the ageing themselves.
const char* const kOwn = "10.213.0.1";
const char* const kAnna = "10.213.0.2";
const char* const kBert = "10.213.0.3";

class ManagerDatagramTest : public testing::Test {
protected:
    // No user is registered here: the table starts with the manager's row alone and the list of
    // peers is empty.
    void SetUp() override { form_.loadWithoutTimers(); }

    QStringList rows() const {
        QStringList names;
        for (const Peer& peer : form_.presence().peers().rows())
            names << QString::fromStdString(peer.name) + "@" + peer.address +
                         (peer.manager ? "*" : "") + (peer.changed ? "X" : "");
        return names;
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
};

TEST_F(ManagerDatagramTest, NewUserIsRegisteredAndPublishedAHundredMillisecondsLater) {
    form_.hear("ANNA", kAnna);
    EXPECT_EQ(rows(), QStringList{"ANNA@10.213.0.2"});
    EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"MGR", "ANNA"}));
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Write,Yes"}));
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());
    EXPECT_EQ(form_.exchange().CalendarPeredacha->interval(), 100);
    // Called in place of waiting the 100 ms. The timer is off afterwards, so a registration leads
    // to one publication and not to a repeated one.
    form_.exchange().CalendarPeredachaTimer();
    EXPECT_EQ(form_.broadcasts, QStringList{"Zabiraite"});
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled()) << "one enabling, one publication";
    const CalendarFileReader published("kelmoschLAN");
    EXPECT_EQ(published.ResourceSections(), (std::vector<std::string>{"MGR", "ANNA"}));
    // The published file carries the rights from the table, here Write as "W", which the backups
    // leave out.
    EXPECT_EQ(published.Value("ANNA", "Rt"), "W");
    EXPECT_EQ(published.Value("ANNA", "SW"), "11");
}

TEST_F(ManagerDatagramTest, SameAddressUnderANewNameRenamesWithoutPublishing) {
    form_.hear("ANNA", kAnna);
    InUpdate(form_.Storage, [&] {
        TSchedulerEvent* event = form_.Storage.createEvent();
        event->SetCaption("Dentist");
        event->SetStart(46000.5);
        event->SetFinish(46000.6);
        // The first event is bound to ANNA directly and the second shares her with the manager. A
        // rename has to reach both kinds, or an event would keep a name that no resource has.
        event->SetResourceID(Variant(std::string("ANNA")));
        event->Post();
        TSchedulerEvent* shared = form_.Storage.createEvent();
        shared->SetCaption("Review");
        shared->SetStart(46001.5);
        shared->SetFinish(46001.6);
        shared->ShareWithResource(Variant(std::string("ANNA")));
        shared->ShareWithResource(Variant(std::string("MGR")));
        shared->Post();
    });
    // The registration above enabled publishing and marked the calendar as modified. Both are
    // reset so that the checks below see the rename alone.
    form_.exchange().CalendarPeredacha->setEnabled(false);
    form_.edits().setModified(false);

    form_.hear("BERTA", kAnna);
    EXPECT_EQ(rows(), QStringList{"BERTA@10.213.0.2"});
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "BERTA,Write,Yes"}));
    EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"MGR", "BERTA"}));
    // The manager stands first in the shared event although ANNA was added to it first, which
    // matches the order of the resources.
    EXPECT_EQ(eventsOf(form_.Storage),
              (std::vector<std::string>{"Dentist@BERTA", "Review@MGR+BERTA"}));
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled());
    EXPECT_TRUE(form_.edits().modified())
        << "the renamed events are a change of the group calendar";
}

// Two rows, two resources of one name would follow: the computer keeps its
// old row and events, and its new name gets nobody's events.
TEST_F(ManagerDatagramTest, RenameOntoAnotherUsersNameIsRefused) {
    form_.hear("ANNA", kAnna);
    form_.hear("BERT", kBert);
    InUpdate(form_.Storage, [&] {
        for (const char* user : {"ANNA", "BERT"}) {
            TSchedulerEvent* event = form_.Storage.createEvent();
            event->SetCaption(std::string("Day of ") + user);
            event->SetStart(46000.5);
            event->SetFinish(46000.6);
            event->SetResourceID(Variant(std::string(user)));
            event->Post();
        }
    });
    const std::vector<std::string> table{"MGR,Write,Yes", "ANNA,Write,Yes", "BERT,Write,Yes"};
    // The three names are another user's exact name, the same in other case, and the manager's own
    // in other case. Each refusal must leave everything as it was, so every round expects the same
    // state.
    for (const char* taken : {"BERT", "bert", "mgr"}) {
        form_.hear(taken, kAnna);
        EXPECT_EQ(tableOf(*form_.tvResources), table) << taken;
        EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"MGR", "ANNA", "BERT"}))
            << taken;
        EXPECT_EQ(eventsOf(form_.Storage),
                  (std::vector<std::string>{"Day of ANNA@ANNA", "Day of BERT@BERT"}))
            << taken;
    }
    form_.hear("ANNA", kAnna);
    // This name differs from ANNA only in case, but the row it matches belongs to the same
    // address, so nobody else's name is taken and the rename goes through.
    form_.hear("Anna", kAnna);
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "Anna,Write,Yes", "BERT,Write,Yes"}))
        << "a new spelling of the own name is a rename";
}

TEST_F(ManagerDatagramTest, NamesThatCannotBeUsersAreNeverRegistered) {
    form_.hear("ANNA", kAnna);
    const std::vector<std::string> registered{"MGR,Write,Yes", "ANNA,Write,Yes"};
    // The address is new, so this is no rename of ANNA's computer but a second computer with her
    // name. It gets no row of its own.
    form_.hear("anna", kBert);
    EXPECT_EQ(tableOf(*form_.tvResources), registered) << "a case variant is the same user";
    // A name becomes a section header in the calendar file, such as [ANNA], where brackets, an
    // equals sign or a tab could be misread. The other two are one character too long and empty.
    for (const std::string& name :
         {std::string("Desk[2]"), std::string("a=b"), std::string("tab\there"),
          std::string(64, 'x'), std::string("")}) {
        form_.hear(name.c_str(), "10.213.0.9");
        EXPECT_EQ(tableOf(*form_.tvResources), registered) << name;
        EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"MGR", "ANNA"})) << name;
    }
    // With 63 characters this is the last length accepted, one below the refused 64. It comes from
    // a fresh address and makes the third row, after MGR and ANNA.
    form_.hear(std::string(63, 'y').c_str(), "10.213.0.10");
    EXPECT_EQ(form_.rights().rowCount(), 3) << "the longest host name is a name";
}

TEST_F(ManagerDatagramTest, NoRegistrationWhileAnEditIsOpen) {
    // The signal is emitted by hand to put the manager into the state of an open edit; no event is
    // needed for it.
    emit form_.Scheduler->beforeEditing(nullptr);
    form_.hear("ANNA", kAnna);
    EXPECT_EQ(rows(), QStringList{"ANNA@10.213.0.2"});
    // The one row is the manager's own: ANNA is known as a peer, but the table, which the edit may
    // depend on, is not touched.
    EXPECT_EQ(form_.rights().rowCount(), 1);
    form_.hear("IamIzmen", kAnna);
    EXPECT_EQ(rows(), QStringList{"ANNA@10.213.0.2X"}) << "marks go on during an edit";
}

// A marked user is taken at once; a change it announces during its fetch
// marks it again, for a fetch after this one.
TEST_F(ManagerDatagramTest, ChangedCalendarsAreMarkedByAddress) {
    // The sender has not given its name yet, so there is no peer to mark and the word is dropped
    // without creating one.
    form_.hear("IamIzmen", kAnna);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(form_.exchange().VertushkaZabora->enabled())
        << "an unknown address starts no fetch";
    form_.hear("ANNA", kAnna);
    form_.hear("IamIzmen", kAnna);
    // The X is missing because the fetch began within the call and took the mark with it.
    EXPECT_EQ(rows(), QStringList{"ANNA@10.213.0.2"});
    EXPECT_TRUE(form_.exchange().FetchInProgress());
    form_.hear("IamIzmen", kAnna);
    // This mark stays, since a fetch is already running, and the timer is left on to come back to
    // it after 1000 ms.
    EXPECT_EQ(rows(), QStringList{"ANNA@10.213.0.2X"});
    EXPECT_TRUE(form_.exchange().VertushkaZabora->enabled());
    EXPECT_EQ(form_.exchange().VertushkaZabora->interval(), 1000);
}

TEST_F(ManagerDatagramTest, LeavingRemovesOnlyTheFirstRowOfTheAddressAndAgeingTheRest) {
    form_.hear("ANNA", kAnna);
    emit form_.Scheduler->beforeEditing(nullptr); // keeps both rows
    // With no edit open, a second name from one address would rename the first. During the edit it
    // is added as a second peer, which gives the departure two rows to choose from.
    form_.hear("ANNA2", kAnna);
    emit form_.Scheduler->afterEditing(nullptr);
    form_.hear("n!o", kAnna);
    EXPECT_EQ(rows(), QStringList{"ANNA2@10.213.0.2"});
    // Two ticks leave the peer in place and the third removes it. An announcement in between would
    // have to start the count again for a computer that is still there.
    form_.presence().age();
    form_.presence().age();
    EXPECT_EQ(rows().size(), 1);
    form_.presence().age();
    EXPECT_TRUE(rows().isEmpty()) << "gone at the third tick without an announcement";
    // The two rows are MGR and ANNA. ANNA2 was heard only during the edit and never entered the
    // table.
    EXPECT_EQ(form_.rights().rowCount(), 2) << "ageing leaves the table alone";
}

TEST_F(ManagerDatagramTest, OwnManagerAnnouncementNeverEndsTheManager) {
    form_.hear("ANNA", kAnna);
    form_.hear("MGR", kOwn);
    // The manager hears its own broadcasts too. This one marks its own peer with *, and must not
    // be taken for a rival.
    form_.hear("O!M", kOwn);
    EXPECT_EQ(rows(), (QStringList{"ANNA@10.213.0.2", "MGR@10.213.0.1*"}));
    form_.hear("BERTA", kBert);
    // Repeated with another user registered in between. If the manager ended itself here, the
    // exception would fail the test before the last check.
    form_.hear("O!M", kOwn);
    EXPECT_TRUE(form_.Serving());
}

TEST_F(ManagerDatagramTest, AnotherServingManagerEndsThisOneWhereverItsRowStands) {
    // The rival is entered first, the manager second and a plain user last, so the handler has to
    // find the sender by address; taking the last or the own entry would name the wrong computer.
    form_.hear("BOSS", kBert);
    form_.hear("MGR", kOwn);
    form_.hear("ANNA", kAnna);
    testing::internal::CaptureStderr();
    // The end of the program arrives as an exception here. It is caught by hand, not with
    // EXPECT_THROW, because its exit code is checked too.
    try {
        form_.hear("O!M", kBert);
        FAIL() << "the manager goes on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The KelmoServer is already loaded by BOSS!\n"), std::string::npos) << said;
    EXPECT_FALSE(form_.Serving());
    // Ending is orderly: the departure is the last thing broadcast, the settings file records the
    // status "n", and the timers stop, so nothing is announced or published afterwards.
    EXPECT_EQ(form_.broadcasts.last(), "n!o");
    EXPECT_EQ(ProfileFile("kelmoManagerV.ini").readString("Status", "Online", ""), "n");
    EXPECT_FALSE(form_.TimerRassylki->enabled());
    EXPECT_FALSE(form_.Schetchik->enabled());
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled());
}

TEST_F(ManagerDatagramTest, ChoosingOnlineBesideAMarkedManagerEndsThisOne) {
    form_.RadioGroup1->setItemIndex(1);
    form_.hear("BOSS", kBert);
    // This step only has to leave BOSS marked as a manager. Whether it also ends the program is
    // not the question here, so either outcome is accepted.
    try {
        form_.hear("O!M", kBert);
    } catch (const ProgramEnded&) {
    }
    // Here the end of the program is an exception, which must not pass through
    // the button's frames: they release nothing on the way (a guard of the
    // button leaked). So the choice is made as the click makes it.
    testing::internal::CaptureStderr();
    EXPECT_THROW(form_.servingRole().choose(true), ProgramEnded);
    const std::string said = testing::internal::GetCapturedStderr();
    // The wording differs from the message for a rival heard while serving: it says KelmoManager
    // where the other says KelmoServer, so the two paths can be told apart.
    EXPECT_NE(said.find("The KelmoManager is already loaded by BOSS!\n"), std::string::npos)
        << said;
}

} // namespace
