#include "tests/calendar-store/lists_test_support.h"
#include "platform/reminders/reminder_form.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using namespace test;

class ReminderWindow : public ::testing::Test {
protected:
    const double day = EncodeDate(2024, 5, 10);
    const double hour = 1.0 / 24;
    FixedClock clock;
    ManualTimers timers;
    std::unique_ptr<DailyStorage> storage;

    void SetUp() override {
        InstallReminderWindow();
        clock.now = day + 9 * hour;
        storage = std::make_unique<DailyStorage>(&clock, &timers);
    }
    void TearDown() override {
        storage.reset();
        ReminderWindowClass = nullptr;
    }
    void AddDue(double start, const std::string& caption) {
        TSchedulerEvent* event = storage->createEvent();
        event->SetCaption(caption);
        event->SetStart(start);
        event->SetFinish(start + hour);
        event->SetReminder(true);
        event->Post();
    }
    TSchedulerReminderForm* Form() {
        return dynamic_cast<TSchedulerReminderForm*>(storage->Reminders().ReminderWindow());
    }
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Caption and due text of each row, as UTF-8.
    Rows ListedRows() {
        Rows rows;
        QTreeWidget* list = Form()->reminderList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.emplace_back(list->topLevelItem(i)->text(0).toStdString(),
                              list->topLevelItem(i)->text(1).toStdString());
        return rows;
    }
};

TEST_F(ReminderWindow, ShowsOnAlertListsDueTextsAndClosesWithTheLastReminder) {
    int shown = 0, hidden = 0;
    storage->Reminders().OnShowReminderWindow = [&](TSchedulerReminders*) { ++shown; };
    storage->Reminders().OnHideReminderWindow = [&](TSchedulerReminders*) { ++hidden; };
    QWidget main;
    main.show();
    main.activateWindow();

    AddDue(day + 9 * hour + 10.0 / 1440, "Caf\xe9 meeting"); // Windows-1252
    timers.FireAll();
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_TRUE(Form()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Form()->windowTitle(), "1 Reminder");
    EXPECT_EQ(ListedRows(), (Rows{{"Caf\u00e9 meeting", "10 minutes"}}));

    clock.now = day + 9.5 * hour;
    AddDue(day + 9.25 * hour, "standup");
    timers.FireAll();
    EXPECT_EQ(Form()->windowTitle(), "2 Reminders");
    EXPECT_EQ(ListedRows(), (Rows{{"Caf\u00e9 meeting", "20 minutes overdue"},
                                  {"standup", "15 minutes overdue"}}));
    EXPECT_TRUE(Form()->reminderList()->topLevelItem(0)->isSelected()); // kept

    // The selected row is dismissed; it leaves at the store's refresh.
    Form()->dismissSelected();
    timers.FireAll();
    EXPECT_EQ(ListedRows(), (Rows{{"standup", "15 minutes overdue"}}));
    EXPECT_TRUE(Form()->isVisible());

    Form()->snoozeChoice()->setCurrentIndex(1); // 10 minutes
    EXPECT_DOUBLE_EQ(Form()->snoozeTime(), 10.0 / 1440);
    Form()->dismissAll();
    timers.FireAll();
    EXPECT_EQ(storage->Reminders().Count(), 0);
    EXPECT_FALSE(Form()->isVisible());
    EXPECT_EQ(hidden, 1);
}

TEST_F(ReminderWindow, SnoozeAllClosesAtOnceAndOpenNamesTheEvent) {
    std::string opened;
    storage->Reminders().OnOpenEvent = [&](TSchedulerReminders*, TSchedulerControlEvent* e) {
        opened = e->Caption();
    };
    AddDue(day + 9 * hour, "review");
    timers.FireAll();
    ASSERT_NE(Form(), nullptr);
    Form()->openSelected();
    EXPECT_EQ(opened, "review");
    Form()->snoozeAll();
    EXPECT_FALSE(Form()->isVisible());
    EXPECT_EQ(storage->Reminders().Count(), 0);
}

} // namespace
} // namespace kelmo
