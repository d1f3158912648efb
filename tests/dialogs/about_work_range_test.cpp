// The About and Work Range windows on a fake main window.
#include "dialogs/form2_about.h"
#include "dialogs/form6_work_range.h"
#include "platform/app/scripted_ask_service.h"
#include "tests/support/fake_window_context.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

TEST(AboutWindow, NamesEachProgramInItsTitleLine) {
    // One window class serves both programs. The name in the text line comes from the context's
    // title, while the window's own title stays the same.
    for (const auto& [title, line] :
         {std::pair{"KelmoUser", "KelmoScheduler LAN (KelmoUser)  Version 6.3"},
          {"KelmoManager", "KelmoScheduler LAN (KelmoManager)  Version 6.3"}}) {
        FakeWindowContext program;
        program.title = title;
        TForm2 about(program.context());
        EXPECT_EQ(about.windowTitle(), "About KelmoScheduler LAN");
        EXPECT_EQ(about.Label1->text(), line);
        EXPECT_TRUE(about.btnOk->isDefault());
    }
}

WorkRangeSettings stored(std::array<std::string, 7> days, std::string start, std::string finish) {
    return {std::move(days), std::move(start), std::move(finish)};
}

class WorkRangeWindow : public testing::Test {
protected:
    TForm6& open() {
        // The new window is built before the old one is destroyed. A reference returned earlier is
        // dead after the next call.
        window_ = std::make_unique<TForm6>(program_.context());
        window_->created();
        return *window_;
    }
    // Gives one character per day, Sunday first, with x for a ticked day, so a failed comparison
    // shows the whole week.
    std::string shownDays() const {
        std::string days;
        for (QCheckBox* day : window_->days)
            days += day->isChecked() ? 'x' : '.';
        return days;
    }

    // The service is not passed to the window; it receives the messages just by existing.
    ScriptedAskService asked_;
    FakeWindowContext program_;
    // Declared last so that it is destroyed first, while the context it was built on still exists.
    std::unique_ptr<TForm6> window_;
};

TEST_F(WorkRangeWindow, ShowsWhatIsStoredOrTheDefaultRange) {
    // An empty Sunday entry discards all the stored settings, times included. On other days, a
    // word that is not exactly Yes or No leaves that day at its default: in the last case "no" on
    // Monday still shows a ticked day, while "No" on Thursday clears it.
    struct Case {
        const char* what;
        std::optional<WorkRangeSettings> file;
        std::string days; // Sunday first
        QTime start;
        QTime finish;
    } cases[] = {
        {"no settings file", std::nullopt, ".xxxxx.", QTime(8, 0), QTime(17, 0)},
        {"no Sunday: the default, whatever the rest says",
         stored({"", "No", "No", "No", "No", "No", "Yes"}, "6:00:00", "9:00:00"), ".xxxxx.",
         QTime(8, 0), QTime(17, 0)},
        {"stored", stored({"Yes", "No", "Yes", "No", "Yes", "No", "Yes"}, "7:30:00", "16:00:00"),
         "x.x.x.x", QTime(7, 30), QTime(16, 0)},
        {"only Yes and No count",
         stored({"No", "no", "yes", "", "No", "No", "No"}, "9:00", "5:00:00 PM"), ".xxx...",
         QTime(9, 0), QTime(17, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        program_.workRange = c.file;
        open();
        EXPECT_EQ(shownDays(), c.days);
        EXPECT_EQ(window_->TimeEdit1->time(), c.start);
        EXPECT_EQ(window_->TimeEdit2->time(), c.finish);
        EXPECT_FALSE(window_->btnSave2->isEnabled()) << "filling enables nothing";
    }
}

// The nine keys are the seven days, the start and the finish.
TEST_F(WorkRangeWindow, SavesTheNineKeysKeepingReadTimesAndMidnightAsOneSecond) {
    program_.workRange =
        stored({"No", "Yes", "Yes", "Yes", "Yes", "Yes", "No"}, "08:00", "16:00:00");
    TForm6& window = open();
    window.days[0]->click();
    EXPECT_TRUE(window.btnSave2->isEnabled()) << "a toggled day";
    window.TimeEdit2->setTime(QTime(0, 0));
    window.btnSave2->click();
    ASSERT_EQ(program_.workRangeWrites, 1);
    EXPECT_EQ(program_.workRange->days,
              (std::array<std::string, 7>{"Yes", "Yes", "Yes", "Yes", "Yes", "Yes", "No"}));
    // The start was not touched, so its text goes back without seconds, just as it was stored.
    EXPECT_EQ(program_.workRange->workStart, "08:00") << "as read";
    // A finish of 0:00 is stored one second later.
    EXPECT_EQ(program_.workRange->workFinish, "00:00:01");

    TForm6& again = open();
    again.TimeEdit1->setTime(QTime(9, 15));
    EXPECT_TRUE(again.btnSave2->isEnabled()) << "a time typed or stepped";
    again.btnSave2->click();
    // An edited time is written anew, with seconds and no leading zero on the hour.
    EXPECT_EQ(program_.workRange->workStart, "9:15:00");
}

TEST_F(WorkRangeWindow, CancelStoresNothingAndAFailedWriteKeepsTheWindowOpen) {
    TForm6& window = open();
    window.show();
    // Makes a change first, so that Cancel has something to throw away.
    window.BtnDefault->click();
    window.BtnCancel1->click();
    EXPECT_EQ(program_.workRangeWrites, 0);

    program_.writesFail = true;
    // The window has to be shown, or the visibility check at the end would prove nothing.
    open().show();
    // This also enables btnSave2. Qt ignores click() on a disabled button, and then no write would
    // be tried.
    window_->BtnDefault->click();
    window_->btnSave2->click();
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages().first().icon, AskIcon::Error);
    EXPECT_TRUE(window_->isVisible());
}

} // namespace
