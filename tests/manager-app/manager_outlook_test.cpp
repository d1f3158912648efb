// The manager's Outlook commands on the group calendar: the import publishes
// nothing; "Synchronize with Outlook", under its own button, publishes the
// changed calendar while serving.
#include "manager-app//outlook/group_outlook_host.h"
#include "manager-app/exchange/manager_exchange.h"
#include "platform/app/application.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/outlook/outlook_commands.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/support/memory_outlook.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Runs the import and the synchronization between the manager's storage and an Outlook held in
// memory that starts with one appointment. GroupOutlookHost joins the commands to the form; the
// tests then read the last message shown, the stored events and the state of CalendarPeredacha,
// whose being enabled means that a publication is due. The last test goes through the ribbon
// button and so bypasses the Outlook in memory.
class ManagerOutlookTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        Appointment dentist;
        dentist.subject = "Dentist";
        // Noon, as .5 is half a day; 1/24 of a day later makes the end 13:00.
        dentist.start = 45430.5;
        dentist.finish = 45430.5 + 1.0 / 24;
        outlook_.add(dentist);
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
    MemoryOutlook outlook_;
};

TEST_F(ManagerOutlookTest, AnImportPublishesNothing) {
    ASSERT_TRUE(form_.Serving());
    GroupOutlookHost host(form_);
    OutlookCommands(host, outlook_).ImportCommand();
    EXPECT_EQ(asked_.messages().last().text, "Completed!");
    EXPECT_EQ(asked_.messages().last().caption, "Import From Outlook");
    EXPECT_EQ(Captions(form_.Storage), std::vector<std::string>{"Dentist"});
    // An imported event becomes the manager's own, under the resource "MGR".
    EXPECT_TRUE(form_.Storage.GetEvent(0)->IsSharedWithResource(Variant(std::string("MGR"))));
    // With the timer off, nothing is due later either; the empty broadcasts alone would not show
    // that.
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled());
    EXPECT_TRUE(form_.broadcasts.isEmpty());
}

TEST_F(ManagerOutlookTest, ASynchronizationPublishesTheChangedCalendarWhileServing) {
    AddEvent(form_.Storage, "Board meeting", Variant(std::string("MGR")));
    // Serving comes first because the second round switches it off through the radio group and
    // nothing switches it on again.
    for (const bool serving : {true, false}) {
        if (!serving)
            form_.RadioGroup1->setItemIndex(1);
        // Both rounds start with no publication due, no edits and the merge flag set, so the
        // values checked below come from the synchronization.
        form_.exchange().CalendarPeredacha->setEnabled(false);
        form_.edits().setModified(false);
        form_.exchange().MergePublishFlag = true;
        GroupOutlookHost host(form_);
        OutlookCommands(host, outlook_).SynchronizeCommand();
        EXPECT_EQ(asked_.messages().last().text, "Completed!");
        EXPECT_TRUE(form_.edits().modified());
        // The calendar changes in both rounds, but a publication becomes due only while serving.
        // Then the merge flag is cleared too, which makes the announcement "Zabiraite" instead of
        // "ZabirVGr"; without serving the flag stays as it was.
        EXPECT_EQ(form_.exchange().CalendarPeredacha->enabled(), serving);
        EXPECT_EQ(form_.exchange().MergePublishFlag, !serving)
            << "the whole calendar is published";
    }
}

TEST_F(ManagerOutlookTest, ItsOwnSynchronizeButtonSaysOutlookIsNotFound) {
    AddEvent(form_.Storage, "Board meeting", Variant(std::string("MGR")));
    form_.edits().setModified(false);
    EXPECT_EQ(form_.ribbon().button("BarLargeButton13"), nullptr);
    RibbonButton* synchronize = form_.ribbon().button("BarLargeButton12");
    ASSERT_TRUE(synchronize);
    // The failure inside the click has to end as exactly one message, with the calendar left
    // unmodified.
    Application::guarded([synchronize] { synchronize->click(); });
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages().last().caption, "Synchronize with Outlook");
    EXPECT_EQ(asked_.messages().last().text, "Sorry! Microsoft Outlook not found!");
    EXPECT_FALSE(form_.edits().modified());
}

} // namespace
