/*
 * Drives the reminder window with a clock set by hand and timers fired by hand. Setup installs the
 * window class and sets the time; a test then posts events with reminders and fires the timers,
 * which opens or refreshes the window. One fixture checks the rows, titles and notifications of
 * the window itself. The other adds a scheduler and sends an opened reminder to its event editor.
 * Times are day numbers with fractions, so an hour is 1/24 and a minute 1/1440.
 */
#include "tests/calendar-store/lists_test_support.h"
#include "platform/reminders/reminder_form.h"
#include "platform/scheduler/editors/event_editor_form.h"
#include "tests/platform/scheduler_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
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
        // The store goes first because its reminders hold the window. The window class is a global
        // and is cleared so that it does not carry over to other tests.
        storage.reset();
        ReminderWindowClass = nullptr;
    }
    // Posts an event of one hour with a reminder. The window does not show it until the test fires
    // the timers.
    void AddDue(double start, const std::string& caption) {
        TSchedulerEvent* event = storage->createEvent();
        event->SetCaption(caption);
        event->SetStart(start);
        event->SetFinish(start + hour);
        event->SetReminder(true);
        event->Post();
    }
    // Gives null if there is no window or it is of another class, so the tests assert on it before
    // using it.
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

    // Starts at 9:10 while the clock stands at 9:00, hence "10 minutes". The caption goes in as a
    // single Windows-1252 byte for the accented letter and must be listed as proper Unicode.
    AddDue(day + 9 * hour + 10.0 / 1440, "Caf\xe9 meeting"); // Windows-1252
    timers.FireAll();
    ASSERT_NE(Form(), nullptr);
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_TRUE(Form()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Form()->windowTitle(), "1 Reminder");
    EXPECT_EQ(ListedRows(), (Rows{{"Caf\u00e9 meeting", "10 minutes"}}));

    // At 9:30 the 9:10 event is 20 minutes overdue and the 9:15 one 15 minutes. The new clock time
    // reaches the rows when the timers fire.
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
    EXPECT_EQ(Form()->windowTitle(), "1 Reminder");
    EXPECT_TRUE(Form()->isVisible());

    // Only the conversion of the choice to a fraction of a day is checked; nothing is snoozed
    // here.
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
    // No timers are fired before this check, unlike after dismissing: snoozing everything empties
    // the list and hides the window at once.
    EXPECT_FALSE(Form()->isVisible());
    EXPECT_EQ(storage->Reminders().Count(), 0);
}

// "Open Item" and a double click open the reminder's event in the editor of
// the scheduler that shows the store, as the programs bind them.
class ReminderOpenItem : public ::testing::Test {
protected:
    const double day = EncodeDate(2024, 5, 10); // a Friday
    const double hour = 1.0 / 24;
    FixedClock clock;
    ManualTimers timers;
    // Declared before the scheduler that shows it, so the scheduler is destroyed first.
    TSchedulerStorage storage{&clock, &timers};
    TScheduler scheduler;
    DrivingAskService asks;
    int edits = 0;

    void SetUp() override {
        InstallReminderWindow();
        clock.now = day + 9.5 * hour;
        scheduler.resize(1000, 800);
        scheduler.SetStorage(&storage);
        scheduler.show();
        // Starts on the Friday, so a test can tell whether opening a reminder moved the scheduler
        // to another day.
        scheduler.GoToDate(static_cast<int>(day), gdmDay);
        QObject::connect(&scheduler, &TScheduler::afterEditing, [this] { ++edits; });
        storage.Reminders().OnOpenEvent = [this](TSchedulerReminders*,
                                                 TSchedulerControlEvent* event) {
            scheduler.EditEvent(*event);
        };
    }
    void TearDown() override { ReminderWindowClass = nullptr; }

    TSchedulerReminderForm* Form() {
        return dynamic_cast<TSchedulerReminderForm*>(storage.Reminders().ReminderWindow());
    }
    // The editor that opens next shows a caption and gets another.
    void RenameInEditor(QString& shown, const QString& caption) {
        // The handler runs later, when the editor opens: the caption is copied, but shown is a
        // reference and must live until then.
        asks.drive([&shown, caption](QDialog& dialog) {
            auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
            shown = editor.teSubject->text();
            editor.teSubject->setText(caption);
            // Clicking the button runs the editor's own saving, and the result returned is the one
            // the editor set.
            editor.btnOk->click();
            return dialog.result();
        });
    }
};

TEST_F(ReminderOpenItem, ADoubleClickEditsTheEventOfTheRow) {
    TSchedulerEvent* event = storage.createEvent();
    event->SetCaption("review");
    event->SetStart(day + 9.75 * hour);
    event->SetFinish(day + 10.75 * hour);
    event->SetReminder(true);
    event->Post();
    timers.FireAll();
    ASSERT_NE(Form(), nullptr);
    ASSERT_TRUE(Form()->isVisible());

    QString shown;
    RenameInEditor(shown, "review with Anna");
    QTreeWidget* list = Form()->reminderList();
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(shown, "review");
    EXPECT_EQ(edits, 1);
    // A plain event is changed in place, so there is still just one.
    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "review with Anna");
}

TEST_F(ReminderOpenItem, OpenItemEditsAnOccurrenceOfAnotherDayAsItsOwn) {
    // Every Saturday from tomorrow, reminded a day before; the second
    // Saturday is deleted.
    TSchedulerEvent* pattern = sample::AddWeekly(
        storage, {day + 1 + 9 * hour, day + 1 + 10 * hour, "Course"}, 1 << 6);
    // 1440 minutes are one day, so the reminder for Saturday 9:00 falls due on Friday 9:00, and
    // the clock already stands at 9:30.
    pattern->SetReminderMinutesBeforeStart(1440);
    pattern->SetReminder(true);
    TSchedulerEvent* deleted = storage.createEvent();
    // Copies the pattern first; assigning later would overwrite the values set below.
    deleted->Assign(*pattern);
    deleted->SetStart(pattern->Start() + 7);
    deleted->SetFinish(pattern->Finish() + 7);
    // Occurrences count from 0, so index 1 with a shift of 7 days is the second Saturday.
    deleted->SetRecurrenceIndex(1);
    deleted->SetParentID(pattern->ID());
    deleted->SetEventType(etException);
    deleted->Post();
    timers.FireAll();
    ASSERT_NE(Form(), nullptr);
    ASSERT_EQ(Form()->reminderList()->topLevelItemCount(), 1);

    QString shown;
    RenameInEditor(shown, "Course in room 2");
    for (QPushButton* button : Form()->findChildren<QPushButton*>()) {
        if (button->text() == "Open Item")
            button->click();
    }
    EXPECT_EQ(shown, "Course");
    // The edit took the scheduler from Friday to the day of the occurrence.
    EXPECT_EQ(scheduler.SelectedDays(), std::vector<int>{static_cast<int>(day) + 1});
    // The pattern, the deleted occurrence and a new custom event for the edited one, which comes
    // last at index 2. The pattern keeps its caption.
    ASSERT_EQ(storage.GetEventCount(), 3);
    EXPECT_EQ(pattern->Caption(), "Course");
    const TSchedulerEvent* changed = storage.GetEvent(2);
    EXPECT_EQ(changed->EventType(), etCustom);
    EXPECT_EQ(changed->Caption(), "Course in room 2");
    EXPECT_TRUE(VarEquals(changed->ParentID(), pattern->ID()));
    EXPECT_EQ(changed->RecurrenceIndex(), 0);
    EXPECT_NEAR(changed->Start(), day + 1 + 9 * hour, 1e-9);
}

} // namespace
} // namespace kelmo
