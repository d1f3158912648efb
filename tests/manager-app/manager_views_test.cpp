// The manager's view commands on its one scheduler: the same fifteen views,
// a settings save after every command marked so, the resources table with
// the date navigator, and the choices across a restart.
#include "platform/files/profile_file.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/shared-app/view_command_cases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Each test gets a freshly loaded manager form in its own program folder. The constructor calls
// loaded() and not start(), so nothing here ends the listening for another serving manager.
class ManagerViewsTest : public testing::Test {
protected:
    ManagerViewsTest() { form_.loaded(); }

    RibbonButton* button(const char* name) { return form_.ribbon().button(name); }

    // Declared before form_, so the folder is set up before the form is built and outlives it.
    ProgramFolder folder_;
    IsolatedManager form_;
};

TEST_F(ManagerViewsTest, EachViewCommandLeavesOneButtonDownOnTheOneScheduler) {
    expectEveryViewCase(form_.ribbon(), {form_.Scheduler});
}

TEST_F(ManagerViewsTest, CommandsMarkedSaveRewriteTheOwnKeysAndLeaveTheAutoSaveCountdown) {
    // With an hour to run, the timer cannot fire during the loop, and remainingMs() only falls
    // unless a command restarts the countdown.
    form_.autoSaveTimer()->setInterval(60 * 60 * 1000);
    form_.autoSaveTimer()->setEnabled(true);
    // BarButton36 stands here twice because it toggles: the first click hides the date navigator,
    // the second brings it back for the view commands that follow. BarButton12 and BarButton28
    // come earlier, as they are disabled while the navigator is hidden.
    std::vector<const char*> saving = {"BarButton102", "BarButton73", "BarButton74",
                                       "BarButton12",  "BarButton28", "BarButton76",
                                       "BarButton78",  "BarButton77", "BarButton72",
                                       "BarButton36",  "BarButton36"};
    for (const ViewCommand& command : kViewCommands)
        saving.push_back(command.button);
    for (const char* name : saving) {
        SCOPED_TRACE(name);
        // With the file gone before each click, the values read below can only come from this
        // command's own save. Had it saved nothing, each read would give the default "-", which
        // matches no expected value.
        QFile::remove("kelmoManagerV.ini");
        const int before = form_.autoSaveTimer()->remainingMs();
        QElapsedTimer spent;
        spent.start();
        // At least two milliseconds must pass after the first reading. Otherwise both readings
        // could fall in the same millisecond, and the strict comparison below would fail although
        // the countdown runs on.
        while (spent.elapsed() < 2)
            QCoreApplication::processEvents();
        button(name)->click();
        ProfileFile file("kelmoManagerV.ini");
        EXPECT_EQ(file.readString("AutoSave", "Interval", "-"), "10");
        EXPECT_EQ(file.readString("MyRWin", "Show", "-"), "n");
        EXPECT_EQ(file.readString("GroupRWin", "Show", "-"), "y");
        EXPECT_EQ(file.readString("Status", "Online", "-"), "y");
        EXPECT_LT(form_.autoSaveTimer()->remainingMs(), before) << "the countdown runs on";
    }
    // The time format is set by a free function and not through the form, so it is put back to
    // false for later tests in the same process.
    SetIs24HourTimeFormat(false);
}

TEST_F(ManagerViewsTest, TrackBarsSaveNothing) {
    QFile::remove("kelmoManagerV.ini");
    form_.ribbon().editItem("BarEditItem1")->setValue(2);
    form_.ribbon().editItem("BarEditItem2")->setValue(2);
    EXPECT_FALSE(QFile::exists("kelmoManagerV.ini"));
    // Checked so that the test does not rest on the absent file alone: the edits must have reached
    // the scheduler too.
    EXPECT_EQ(form_.Scheduler->DayTimeScale(), 10);
}

TEST_F(ManagerViewsTest, DateNavigatorOffAlsoHidesTheResourcesTable) {
    button("BarButton36")->click();
    // The form is never shown, so isVisible() would be false either way. isVisibleTo() tells
    // whether the widget would appear if the form did.
    EXPECT_FALSE(form_.tvResources->isVisibleTo(&form_));
    EXPECT_FALSE(form_.Scheduler->DateNavigator()->isVisibleTo(form_.Scheduler));
    EXPECT_FALSE(button("BarButton12")->isEnabled());
    EXPECT_FALSE(button("BarButton28")->isEnabled());
    button("BarButton36")->click();
    EXPECT_TRUE(form_.tvResources->isVisibleTo(&form_));
    EXPECT_TRUE(button("BarButton28")->isEnabled());
}

// The group calendar is the manager's one calendar: every user's resource is
// on a page that the resource navigator reaches, and turning a page is a
// change of the document.
TEST_F(ManagerViewsTest, TheResourceNavigatorReachesEveryUsersResource) {
    for (const char* name : {"user1", "user2"})
        form_.users().registerUser(name);
    // Cleared after the users are registered, so that the flag found at the end comes from turning
    // the page.
    form_.edits().setModified(false);
    form_.Scheduler->RefreshView();
    EXPECT_EQ(form_.Scheduler->PageResources(), (std::vector<int>{0, 1}));
    auto* next = form_.Scheduler->findChild<QToolButton*>("NextResources");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisibleTo(form_.Scheduler));
    next->click();
    // A page holds two resources and the button moves it on by one, from 0 and 1 to 1 and 2.
    EXPECT_EQ(form_.Scheduler->PageResources(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(form_.edits().modified());
}

// The manager edits the group calendar: its status bar says so.
TEST_F(ManagerViewsTest, TheStatusBarShowsTheCalendarWritable) {
    StatusBar& bar = form_.statusPanels();
    EXPECT_EQ(bar.panel(ManagerForm::kReadWriteText)->styleSheet(), "color: black;");
    EXPECT_EQ(bar.panel(ManagerForm::kReadOnlyText)->styleSheet(), "color: #808080;");
}

TEST(ManagerViewsRestart, ViewGroupingAndNavigatorComeBackFromTheManagersStore) {
    ProgramFolder folder;
    {
        // The block destroys the first form before the second is built, so the second has to take
        // its view, grouping and navigator state from what was stored in the folder.
        IsolatedManager form;
        form.loaded();
        form.ribbon().button("BarButton56")->click();
        form.ribbon().button("BarButton76")->click();
        form.ribbon().button("BarButton36")->click();
    }
    ASSERT_TRUE(QFile::exists("Man2barV.ini"));
    EXPECT_FALSE(QFile::exists("Usr2barV.ini"));
    IsolatedManager form;
    form.loaded();
    EXPECT_EQ(downViewButtons(form.ribbon()), std::vector<QString>{"BarButton56"});
    EXPECT_EQ(form.Scheduler->ActiveView(), TSchedulerViewKind::Week);
    EXPECT_EQ(form.Scheduler->ViewOptions().weekLayout, wdlOneColumn);
    EXPECT_EQ(form.Scheduler->ViewOptions().grouping, gkNone);
    EXPECT_FALSE(form.tvResources->isVisibleTo(&form));
    EXPECT_FALSE(form.ribbon().button("BarButton12")->isEnabled());
}

} // namespace
