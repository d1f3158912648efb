// Publication of the group calendar: ".\kelmoschLAN" with every user's Rt and
// SW, and the announcement that follows.
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Reads one key from the published "kelmoschLAN"; the default "<missing>" tells an absent key from
// an empty one, which matters for an empty Rt. The tests publish either by calling the form
// directly or through CalendarPeredacha, the timer that holds a publication due, and compare the
// file and the broadcasts. MergePublishFlag chooses the word announced, and TransferBusy puts a
// publication off.
std::string published(const char* section, const char* key) {
    return ProfileFile("kelmoschLAN", CalendarStreamLength).readString(section, key, "<missing>");
}

class ManagerPublicationTest : public testing::Test {
protected:
    // The two users take rows 1 and 2 of the rights table. Their registration makes a publication
    // due, so its timer is stopped and the broadcasts are cleared to give each test a quiet start.
    void SetUp() override {
        form_.loadWithoutTimers();
        form_.hear("ANNA", "10.213.0.2");
        form_.hear("BERT", "10.213.0.3");
        form_.broadcasts.clear();
        form_.exchange().CalendarPeredacha->setEnabled(false);
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
};

TEST_F(ManagerPublicationTest, SeveralChangesWithinAHundredMillisecondsPublishOnce) {
    // The changes come at about 0, 20 and 40 ms, inside one wait of 100 ms. The 300 ms afterwards
    // leave time for a second publication to show itself.
    for (int change = 0; change < 3; ++change) {
        form_.exchange().CalendarPeredacha->setEnabled(true);
        runEvents(20);
    }
    runEvents(300);
    EXPECT_EQ(form_.broadcasts, QStringList{"Zabiraite"});
}

TEST_F(ManagerPublicationTest, RowsTravelAsRtAndSW) {
    form_.rights().setValue(1, RightsModel::kRightsColumn, "Read");
    form_.rights().setValue(1, RightsModel::kShowColumn, "No");
    form_.rights().setValue(2, RightsModel::kRightsColumn, "");
    form_.exchange().PublishGroupCalendar();
    // "Read" travels as "R" and a Show of "No" as "22". BERT's untouched Show gives "11", and the
    // manager's own section has "W".
    EXPECT_EQ(published("ANNA", "Rt"), "R");
    EXPECT_EQ(published("ANNA", "SW"), "22");
    EXPECT_EQ(published("BERT", "Rt"), "") << "an empty Rights cell gives an empty Rt";
    EXPECT_EQ(published("BERT", "SW"), "11");
    EXPECT_EQ(published("MGR", "Rt"), "W");
    // Visible is a key apart from SW and stays "Yes" although ANNA's Show cell says "No".
    EXPECT_EQ(published("ANNA", "Visible"), "Yes");
    EXPECT_EQ(form_.broadcasts, QStringList{"Zabiraite"});
}

TEST_F(ManagerPublicationTest, EmptyCalendarStillPublishesItsOwnSection) {
    // A folder and form of their own, as the fixture's form already knows two users.
    ProgramFolder empty;
    IsolatedManager form;
    form.loadWithoutTimers();
    form.exchange().PublishGroupCalendar();
    const CalendarFileReader file("kelmoschLAN");
    EXPECT_EQ(file.ResourceSections(), std::vector<std::string>{"MGR"});
    EXPECT_EQ(file.Value("EventPresence", "Events"), "No");
    EXPECT_EQ(file.Value("MGR", "Visible"), "Yes");
    EXPECT_EQ(file.Value("MGR", "Rt"), "W");
    EXPECT_EQ(file.Value("MGR", "SW"), "11");
    EXPECT_EQ(file.LoadEvents(LoadFallback::WithoutSyncIDField)->GetEventCount(), 0);
}

TEST_F(ManagerPublicationTest, AfterAMergeTheAnnouncementIsZabirVGrOnce) {
    // The first publication uses the flag up, so the second, with nothing merged in between, is
    // announced as an ordinary one.
    form_.exchange().MergePublishFlag = true;
    form_.exchange().PublishGroupCalendar();
    form_.exchange().PublishGroupCalendar();
    EXPECT_EQ(form_.broadcasts, (QStringList{"ZabirVGr", "Zabiraite"}));
}

TEST_F(ManagerPublicationTest, PublicationDuringATransferStepIsRetriedNotDropped) {
    form_.exchange().MergePublishFlag = true;
    form_.exchange().TransferBusy = true;
    form_.exchange().PublishGroupCalendar();
    // Putting it off leaves no trace outside: no announcement and no file, just the timer enabled
    // for another try.
    EXPECT_TRUE(form_.broadcasts.isEmpty());
    EXPECT_FALSE(QFile::exists("kelmoschLAN"));
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled()) << "tried again 100 ms later";
    form_.exchange().TransferBusy = false;
    EXPECT_TRUE(waitUntil([&] { return !form_.broadcasts.isEmpty(); }, 1000));
    // "ZabirVGr" shows that the postponed attempt kept the merge flag for the one that worked.
    EXPECT_EQ(form_.broadcasts, QStringList{"ZabirVGr"});
}

// A full disk, say: noted once, tried again after a pause that grows, and
// the note goes with the first publication that works.
TEST_F(ManagerPublicationTest, FailedWriteIsRetriedAfterAGrowingPauseAndAnnouncesNothing) {
    QDir().mkdir("kelmoschLAN"); // a folder where the file should be
    StatusBar& bar = form_.statusPanels();
    // The handler is called directly, so the pauses are read from the interval, not waited out.
    // Each failure doubles the next one: 100, 200, 400 ms.
    for (const int pause : {100, 200, 400}) {
        form_.exchange().CalendarPeredachaTimer();
        EXPECT_TRUE(form_.broadcasts.isEmpty());
        EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());
        EXPECT_EQ(form_.exchange().CalendarPeredacha->interval(), pause);
        if (pause == 100) {
            EXPECT_TRUE(bar.panelText(ManagerForm::kNotePanel)
                            .startsWith("The group calendar cannot be published"));
            // Overwrites the note so that a second or third failure writing it again would be
            // noticed.
            bar.setPanelText(ManagerForm::kNotePanel, "read by the user");
        }
        EXPECT_EQ(bar.panelText(ManagerForm::kNotePanel), "read by the user") << "noted once";
    }
    QDir().rmdir("kelmoschLAN");
    // Success sets the pause back to 100 ms and empties the panel. The single broadcast also shows
    // that the three failures announced nothing.
    form_.exchange().CalendarPeredachaTimer();
    EXPECT_EQ(form_.broadcasts, QStringList{"Zabiraite"});
    EXPECT_EQ(form_.exchange().CalendarPeredacha->interval(), 100);
    EXPECT_TRUE(form_.statusPanels().panelText(ManagerForm::kNotePanel).isEmpty());
}

} // namespace
