// The event editor the control opens, its recurrence editor, and the class a
// program registers as its editor.
#include "calendar-store/core/recurrence_info.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/editors/recurrence_editor_form.h"
#include "tests/platform/scheduler_test_support.h"

namespace kelmo::test {
namespace {

using sample::Time;

// Sets the weekly page to exactly these weekdays (0 Sunday).
void ChooseWeekly(TSchedulerRecurrenceEventEditorForm& form, std::initializer_list<int> days) {
    // A radio button brings the weekly page into force, so the day boxes below count for the
    // pattern.
    form.rbWeekly->setChecked(true);
    // Clear the boxes first, so that a day the form had already ticked cannot slip into the
    // pattern. An empty list therefore leaves no day at all, which the refusal tests rely on.
    for (QCheckBox* box : form.cbWeekDays)
        box->setChecked(false);
    // The number is used directly as the index of the box, so it must lie between 0 and 6: {1, 4}
    // ticks Monday and Thursday.
    for (int d : days)
        form.cbWeekDays[d]->setChecked(true);
}

// Two dialogs are nested here: the double click opens the event editor, and its recurrence button
// opens the second one. A driver plays the user in each of them, so it has to be registered before
// the action that opens its dialog.
TEST_F(SchedulerTest, TheEditorSavesAWeeklyPatternWithTwoDays) {
    asks.drive([this](QDialog& dialog) {
        auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
        editor.teSubject->setText(QStringLiteral("Course"));
        // Registered inside the outer driver, because the recurrence dialog opens during the click
        // on btnRecurrence further down and has to be answered before that click returns.
        asks.drive([](QDialog& recurrence) {
            ChooseWeekly(static_cast<TSchedulerRecurrenceEventEditorForm&>(recurrence), {1, 4});
            static_cast<TSchedulerRecurrenceEventEditorForm&>(recurrence).btnOk->click();
            return recurrence.result();
        });
        editor.btnRecurrence->click();
        // The pattern chosen in the inner dialog reaches the store with this OK, together with the
        // subject.
        editor.btnOk->click();
        return dialog.result();
    });
    // The storage is still empty, so a double click at 17:00 hits free time and edits a new event.
    Mouse(View(), QEvent::MouseButtonDblClick, PointAt(View(), day + Time(17)));

    ASSERT_EQ(storage.GetEventCount(), 1);
    TSchedulerEvent* event = storage.GetEvent(0);
    EXPECT_EQ(event->Caption(), "Course");
    EXPECT_EQ(event->EventType(), etPattern);
    EXPECT_EQ(event->RecurrenceInfo().Recurrence(), reWeekly);
    // Bit n stands for weekday n, so Monday and Thursday give 2 + 16 = 18.
    EXPECT_EQ(event->RecurrenceInfo().OccurDays(), (1 << 1) | (1 << 4));
    // The nested recurrence dialog is part of the same edit and adds no pair of signals of its
    // own.
    EXPECT_EQ(beforeEditing, 1);
    EXPECT_EQ(afterEditing, 1);
    // Monday and Thursday of the next week show the series (this Monday is
    // before its start).
    scheduler.SetWeekViewActive(wdlTwoColumns);
    // The fixture's day is a Tuesday, so the week shown here holds the Monday at day + 6 and the
    // Thursday at day + 9.
    scheduler.GoToDate(static_cast<int>(day) + 7, gdmWeek);
    int shown = 0;
    // The condition adds 1 for a match and 0 otherwise. The type is checked as well, so that only
    // calculated occurrences count.
    for (const DisplayEvent& e : scheduler.Events().events())
        shown += e.caption == QStringLiteral("Course") && e.type == etOccurrence;
    EXPECT_EQ(shown, 2);
}

// A refused pattern must not spoil the event itself: after the inner dialog is cancelled, the
// outer one still saves, and the event is stored as a plain one.
TEST_F(SchedulerTest, TheRecurrenceEditorRefusesAPatternWithoutDaysAndSaysWhy) {
    asks.drive([this](QDialog& dialog) {
        auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
        editor.teSubject->setText(QStringLiteral("Course"));
        asks.drive([](QDialog& recurrence) {
            auto& form = static_cast<TSchedulerRecurrenceEventEditorForm&>(recurrence);
            ChooseWeekly(form, {});
            form.btnOk->click();
            // OK with no weekday leaves the dialog unaccepted, which is why the driver has to end
            // it with Cancel.
            EXPECT_NE(recurrence.result(), QDialog::Accepted);
            form.btnCancel->click();
            return recurrence.result();
        });
        editor.btnRecurrence->click();
        editor.btnOk->click();
        return dialog.result();
    });
    Mouse(View(), QEvent::MouseButtonDblClick, PointAt(View(), day + Time(17)));

    // Exactly one message: it comes from the refused pattern, and saving the event afterwards
    // raises no second one.
    ASSERT_EQ(asks.messages().size(), 1);
    EXPECT_EQ(asks.messages().front().text, QStringLiteral("The recurrence pattern is not valid."));
    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->EventType(), etNone);
}

// One row of the pattern table. The message and the saved flag are checked separately, because a
// pattern can be accepted and still raise a message.
struct PatternCase {
    const char* name;
    // Runs after Init, so it works on a form already loaded from the event and sets just what the
    // case is about.
    std::function<void(TSchedulerRecurrenceEventEditorForm&)> choose;
    double hours; // length of the event
    QString message;
    bool saved;
};

TEST(SchedulerRecurrenceEditor, ChecksEachKindOfPattern) {
    // 14 May 2024 is a Tuesday, which is why the weekly cases tick day 2.
    const double start = sample::Day(2024, 5, 14) + Time(9);
    const PatternCase cases[] = {
        {"weekly on two days",
         [](auto& f) {
             ChooseWeekly(f, {2, 5});
         },
         1,
         {},
         true},
        {"weekly on no day", [](auto& f) { ChooseWeekly(f, {}); }, 1,
         "The recurrence pattern is not valid.", false},
        {"daily, longer than a day",
         [](auto& f) {
             // The event lasts 25 hours but the next occurrence starts after 24, so two of them
             // would overlap by an hour.
             f.rbDaily->setChecked(true);
             f.rbDailyEvery->setChecked(true);
         },
         25,
         "The event lasts longer than the time between two of its occurrences, or the pattern has "
         "no occurrence. "
         "Shorten the event or change the pattern.",
         false},
        {"every second day, longer than a day",
         [](auto& f) {
             f.rbDaily->setChecked(true);
             // With a step of two days there are 48 hours between two starts, so the same 25 hours
             // fit and the form saves without a message.
             f.seDailyDays->setValue(2);
         },
         25,
         {},
         true},
        {"monthly on the 31st",
         [](auto& f) {
             f.rbMonthly->setChecked(true);
             f.rbMonthlyDay->setChecked(true);
             // A day missing from some months is accepted with a notice, unlike the 30 February
             // below, which exists in no year.
             f.seMonthDay->setValue(31);
         },
         1,
         "Some months have fewer than 31 days. In these months the event falls on the last day of "
         "the month.",
         true},
        {"yearly on 30 February",
         [](auto& f) {
             f.rbYearly->setChecked(true);
             f.rbYearlyOn->setChecked(true);
             // The month list counts from 0, so index 1 is February.
             f.cbYearMonth->setCurrentIndex(1);
             f.seYearDay->setValue(30);
         },
         1, "The recurrence pattern is not valid.", false},
        {"ending before it starts",
         [](auto& f) {
             ChooseWeekly(f, {2});
             f.rbEndBy->setChecked(true);
             // 1 May lies 13 days before the start on 14 May. The weekday is valid, so the end
             // date is the one thing to refuse.
             f.deEndBy->setDate(QDate(2024, 5, 1));
         },
         1, "The series cannot end before it starts.", false},
    };
    // Storage, event, form and message list are made anew for each row, so neither a control
    // setting nor a message carries over to the next case.
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrivingAskService asks;
        // The answer has to be ready before Save, which raises its message while it runs.
        asks.answer(AskButton::Ok);
        sample::SampleStorage storage;
        // Times are counted in days, so the hours are divided by 24: 25 hours become about 1.0417.
        TSchedulerEvent* event =
            sample::AddSample(storage, {start, start + c.hours / 24, "Course"});
        TSchedulerRecurrenceEventEditorForm form;
        // The empty pattern text stands for an event that does not recur yet. The form gets its
        // start and finish too, which the checks on length and end date need.
        form.Init(*event, {{}, event->Start(), event->Finish(), false}, false);
        c.choose(form);
        EXPECT_EQ(form.Save(), c.saved);
        // Without a message the comparison uses an empty string, which is what the cases with {}
        // expect.
        EXPECT_EQ(asks.messages().isEmpty() ? QString() : asks.messages().front().text, c.message);
    }
}

// The round trip: a stored pattern fills the controls, and saving them untouched must give back
// the same text.
TEST(SchedulerRecurrenceEditor, LoadsAStoredPatternBack) {
    sample::SampleStorage storage;
    // Bits 1 and 4 of the mask are set, for Monday and Thursday, although the event itself starts
    // on a Tuesday.
    TSchedulerEvent* event = sample::AddWeekly(
        storage,
        {sample::Day(2024, 5, 14) + Time(9), sample::Day(2024, 5, 14) + Time(10), "Weekly"},
        0b0010010);
    // Set before the pattern is read out as text below, so that the two-week step is part of what
    // the form loads.
    event->RecurrenceInfo().SetPeriodicity(2);
    TSchedulerRecurrenceEventEditorForm form;
    std::string value;
    event->GetRecurrenceInfoValue(value);
    form.Init(*event, {value, event->Start(), event->Finish(), false}, false);
    EXPECT_TRUE(form.rbWeekly->isChecked());
    EXPECT_EQ(form.seWeeks->value(), 2);
    EXPECT_TRUE(form.cbWeekDays[1]->isChecked());
    EXPECT_TRUE(form.cbWeekDays[4]->isChecked());
    // The stored days decide, not the weekday of the start: 14 May is a Tuesday, yet its box stays
    // empty.
    EXPECT_FALSE(form.cbWeekDays[2]->isChecked());
    EXPECT_TRUE(form.rbNoEnd->isChecked());
    EXPECT_TRUE(form.Save());
    // Comparing the whole text also catches parts of the pattern that the checks on single
    // controls do not look at.
    EXPECT_EQ(form.Value(), value);
}

// Two edits of the same event follow each other, one saved and one cancelled. The signal counters
// run through both, while the change counter is reset in between.
TEST_F(SchedulerTest, TheEditorWritesItsFieldsBackAndCancelStillEndsTheEdit) {
    TSchedulerEvent* event = sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting"});
    asks.drive([](QDialog& dialog) {
        auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
        EXPECT_EQ(editor.teSubject->text(), QStringLiteral("Meeting"));
        editor.teSubject->setText(QStringLiteral("Board meeting"));
        editor.teLocation->setText(QStringLiteral("Room 4"));
        editor.icbLabel->setCurrentIndex(1);
        editor.icbShowTimeAs->setCurrentIndex(3);
        editor.cbReminder->setChecked(true);
        // The entry is looked up by its minutes rather than by position, so the test does not
        // depend on the order of the list.
        editor.cbReminderMinutesBeforeStart->setCurrentIndex(
            editor.cbReminderMinutesBeforeStart->findData(30));
        // Only the end moves, from 10:00 to 11:30, so the event grows from one hour to two and a
        // half.
        editor.teEnd->setTime(QTime(11, 30));
        editor.btnOk->click();
        return dialog.result();
    });
    Mouse(View(), QEvent::MouseButtonDblClick, View()->rectOfEvent(IndexOf("Meeting")).center());
    EXPECT_EQ(event->Caption(), "Board meeting");
    EXPECT_EQ(event->Location(), "Room 4");
    // The list position is turned into the colour of that label, and the colour is what the event
    // keeps. The state below is stored as the position itself.
    EXPECT_EQ(event->LabelColor(), EventLabels().Item(1).Color);
    EXPECT_EQ(event->State(), 3);
    EXPECT_TRUE(event->Reminder());
    EXPECT_EQ(event->ReminderMinutesBeforeStart(), 30);
    // Times are fractions of a day, so they are compared with a tolerance; 1e-9 of a day is less
    // than a tenth of a millisecond.
    EXPECT_NEAR(event->Finish(), day + Time(11, 30), 1e-9);

    // Drops the notices of adding and of the first edit, so that the zero below speaks for the
    // cancelled edit alone.
    notices.changed = 0;
    asks.drive([](QDialog& dialog) {
        static_cast<TSchedulerEventEditorForm&>(dialog).teSubject->setText(QStringLiteral("Never"));
        static_cast<TSchedulerEventEditorForm&>(dialog).btnCancel->click();
        return dialog.result();
    });
    // The first edit renamed the event, so it has to be found by its new caption.
    Mouse(View(), QEvent::MouseButtonDblClick,
          View()->rectOfEvent(IndexOf("Board meeting")).center());
    EXPECT_EQ(event->Caption(), "Board meeting");
    EXPECT_EQ(notices.changed, 0);
    // Counted over both edits: the cancelled one sends its before and after signals just like the
    // saved one.
    EXPECT_EQ(beforeEditing, 2);
    EXPECT_EQ(afterEditing, 2);
}

// Opening a stored plain event and giving it a weekly pattern, with or
// without other changes, keeps everything in one post.
TEST_F(SchedulerTest, AnExistingEventMadeWeeklyKeepsEveryChangeInOnePost) {
    // The second pass changes nothing but the pattern, which shows that the pattern alone is
    // enough to cause the post and that the other fields keep their old values.
    for (const bool otherChanges : {true, false}) {
        SCOPED_TRACE(otherChanges ? "with five other changes" : "the pattern alone");
        // The first pass leaves a weekly series behind, which would otherwise be counted and shown
        // in the second.
        storage.Clear();
        TSchedulerEvent* event = sample::AddSample(
            storage, {day + Time(9), day + Time(10), "Meeting", nullptr, 0, 2, false, "Hall"});
        int modified = 0;
        storage.OnEventModified = [&](TCustomSchedulerStorage*, TSchedulerEvent*, bool&) {
            ++modified;
        };
        // Adding the sample has already sent a notice, so the counter starts again just before the
        // edit.
        notices.changed = 0;
        asks.drive([otherChanges, this](QDialog& dialog) {
            auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
            if (otherChanges) {
                editor.teSubject->setText(QStringLiteral("Course"));
                editor.teLocation->setText(QStringLiteral("Room 4"));
                editor.icbLabel->setCurrentIndex(2);
                editor.meMessage->setPlainText(QStringLiteral("Bring the slides"));
                editor.cbReminder->setChecked(true);
                editor.cbReminderMinutesBeforeStart->setCurrentIndex(
                    editor.cbReminderMinutesBeforeStart->findData(60));
            }
            asks.drive([](QDialog& recurrence) {
                auto& form = static_cast<TSchedulerRecurrenceEventEditorForm&>(recurrence);
                ChooseWeekly(form, {2, 4});
                form.btnOk->click();
                return recurrence.result();
            });
            // The inner dialog hands its pattern to the open editor; the single post comes with
            // the OK that follows. Posting at both steps would make the counters below 2.
            editor.btnRecurrence->click();
            editor.btnOk->click();
            return dialog.result();
        });
        Mouse(View(), QEvent::MouseButtonDblClick,
              View()->rectOfEvent(IndexOf("Meeting")).center());
        // The handler refers to this pass's local counter, while the storage lives on, so it is
        // removed before the counter goes out of scope.
        storage.OnEventModified = nullptr;

        ASSERT_EQ(storage.GetEventCount(), 1);
        // The same pointer shows that the event was changed in place and not replaced by a new
        // one.
        ASSERT_EQ(storage.GetEvent(0), event);
        EXPECT_EQ(modified, 1);
        EXPECT_EQ(notices.changed, 1);
        EXPECT_EQ(event->EventType(), etPattern);
        EXPECT_EQ(event->RecurrenceInfo().Recurrence(), reWeekly);
        // Tuesday and Thursday give 4 + 16 = 20.
        EXPECT_EQ(event->RecurrenceInfo().OccurDays(), (1 << 2) | (1 << 4));
        // The event starts on a Tuesday, one of the chosen days, and keeps its times as the start
        // of the series.
        EXPECT_NEAR(event->Start(), day + Time(9), 1e-9);
        EXPECT_NEAR(event->Finish(), day + Time(10), 1e-9);
        EXPECT_EQ(event->Caption(), otherChanges ? "Course" : "Meeting");
        EXPECT_EQ(event->Location(), otherChanges ? "Room 4" : "Hall");
        EXPECT_EQ(event->LabelColor(), EventLabels().Item(otherChanges ? 2 : 0).Color);
        EXPECT_EQ(event->Message(), otherChanges ? "Bring the slides" : "");
        EXPECT_EQ(event->Reminder(), otherChanges);
        if (otherChanges) {
            EXPECT_EQ(event->ReminderMinutesBeforeStart(), 60);
        }
        // Thursday of the same week shows the new series.
        scheduler.GoToDate(static_cast<int>(day) + 2, gdmDay);
        EXPECT_GE(IndexOf(otherChanges ? "Course" : "Meeting"), 0);
        EXPECT_EQ(scheduler.Events().at(0).type, etOccurrence);
        // Back to Tuesday, because the next pass double clicks on its new event there and needs it
        // in view.
        scheduler.GoToDate(static_cast<int>(day), gdmDay);
    }
}

// Moving the start moves the end with it, as in every calendar; moving the end
// alone changes the length; an end before the start is still refused.
TEST(SchedulerEventEditorTimes, MovingTheStartKeepsTheLengthMovingTheEndChangesIt) {
    const double day = sample::Day(2024, 5, 14);
    // One row: the event as stored, what the user changes, and the times Save must write. The
    // change works on the form, so the form's own link between start and end is what gets tested.
    struct Case {
        const char* name;
        double start;
        double finish;
        bool allDay;
        std::function<void(TSchedulerEventEditorForm&)> change;
        double savedStart;
        double savedFinish;
    };
    // Enters a time as a user does: the selection makes the new text replace the old, and Return
    // completes the entry. The other cases set the value directly, so both ways are covered.
    const auto typeTime = [](TimeField* field, const QString& text) {
        field->selectAll();
        Type(field, text);
        Key(field, Qt::Key_Return);
    };
    // The length at the moment the start moves is what is kept. From 9:00 to 10:30 is an hour and
    // a half, so a start at 23:30 ends at 1:00 on the next day.
    const Case cases[] = {
        {"start time typed past the end", day + Time(9), day + Time(10), false,
         [&](auto& f) { typeTime(f.teStart, "2:00 pm"); }, day + Time(14), day + Time(15)},
        {"start time over midnight", day + Time(9), day + Time(10, 30), false,
         [](auto& f) { f.teStart->setTime(QTime(23, 30)); }, day + Time(23, 30), day + 1 + Time(1)},
        {"start date of an event over two days", day + Time(9), day + 1 + Time(11), false,
         [](auto& f) { f.deStart->setDate(QDate(2024, 5, 20)); }, day + 6 + Time(9),
         day + 7 + Time(11)},
        {"start date back in time", day + Time(9), day + Time(10), false,
         [](auto& f) { f.deStart->setDate(QDate(2024, 5, 1)); }, day - 13 + Time(9),
         day - 13 + Time(10)},
        {"end time, then start time", day + Time(9), day + Time(10), false,
         [](auto& f) {
             // The order matters: the end at 12:00 first makes three hours, and the start at 10:00
             // then carries them to 13:00. The other way round the event would end at 12:00.
             f.teEnd->setTime(QTime(12, 0));
             f.teStart->setTime(QTime(10, 0));
         },
         day + Time(10), day + Time(13)},
        {"end date alone", day + Time(9), day + Time(10), false,
         [](auto& f) { f.deEnd->setDate(QDate(2024, 5, 15)); }, day + Time(9), day + 1 + Time(10)},
        {"all-day start date", day, day + 2, true,
         [](auto& f) { f.deStart->setDate(QDate(2024, 5, 19)); }, day + 5, day + 7},
        {"all-day end date, then start date", day, day + 2, true,
         [](auto& f) {
             // For an all-day event the end field names the last day, while the stored finish is
             // the midnight after it. 14 to 17 May are four days, so a start on 24 May (day + 10)
             // finishes at day + 14.
             f.deEnd->setDate(QDate(2024, 5, 17));
             f.deStart->setDate(QDate(2024, 5, 24));
         },
         day + 10, day + 14},
        {"made all-day, then its start date", day + Time(9), day + Time(10), false,
         [](auto& f) {
             // Ticking the box turns the single hour into one whole day, and that day is the
             // length which then moves to 16 May.
             f.cbAllDayEvent->setChecked(true);
             f.deStart->setDate(QDate(2024, 5, 16));
         },
         day + 2, day + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAskService asked;
        sample::SampleStorage storage;
        TSchedulerEvent* event = storage.createEvent();
        event->SetStart(c.start);
        event->SetFinish(c.finish);
        event->SetAllDayEvent(c.allDay);
        TSchedulerEventEditorForm editor;
        editor.Init(event, {});
        c.change(editor);
        // Stops at a refusal, since the times below would then still be the old ones.
        ASSERT_TRUE(editor.Save());
        // A start moved past the old end must not raise the message about an end before the start.
        EXPECT_TRUE(asked.messages().isEmpty());
        EXPECT_NEAR(event->Start(), c.savedStart, 1e-9);
        EXPECT_NEAR(event->Finish(), c.savedFinish, 1e-9);
    }

    ScriptedAskService asked;
    sample::SampleStorage storage;
    TSchedulerEvent* event = storage.createEvent();
    event->SetStart(day + Time(9));
    event->SetFinish(day + Time(10));
    TSchedulerEventEditorForm editor;
    editor.Init(event, {});
    // The link works in one direction: an end at 8:00 does not pull the start at 9:00 with it, so
    // the form holds an impossible span.
    editor.teEnd->setTime(QTime(8, 0));
    EXPECT_FALSE(editor.Save());
    ASSERT_EQ(asked.messages().size(), 1);
    EXPECT_EQ(asked.messages().front().text, "The event cannot end before it starts.");
    // A refused Save leaves the event's own finish as it was.
    EXPECT_NEAR(event->Finish(), day + Time(10), 1e-9);
}

// An editor class of a program's own: it takes over the base constructors, so a factory can build
// it with just a parent, and counts how often it is loaded.
class RecordingEditor : public TSchedulerEventEditorForm {
public:
    using TSchedulerEventEditorForm::TSchedulerEventEditorForm;
    // Static, so the test can read it after the control has closed the dialog. It is not reset
    // anywhere, so the expected 1 holds for a single opening in the whole run.
    static inline int loads = 0;

protected:
    // The base fills the controls first; an override that left this call out would show an empty
    // editor.
    void LoadEventValuesIntoControls() override {
        TSchedulerEventEditorForm::LoadEventValuesIntoControls();
        ++loads;
    }
};

// The search looks for a gap as long as the event in the editor, here an hour from 9:00, and tells
// the result in a message.
TEST_F(SchedulerTest, FindAvailableTimeSaysWhatItFound) {
    const double nine = day + Time(9);
    const double hour = Time(1);
    struct Case {
        const char* name;
        double busyStart;
        double busyFinish;
        double expectedStart; // of the hour the editor shows afterwards
        QString message;
    };
    // Busy from 9 to 10 moves the hour to 10 to 11. Busy from 8 to 9 only touches the chosen hour,
    // which counts as free. The last case covers the whole 30 days searched, so the time stays at
    // 9:00.
    const Case cases[] = {
        {"a busy hour at the time chosen", nine, nine + hour, nine + hour,
         "The next available time is " + formatLongDay(int(day)) + ", " +
             formatTime(nine + hour) + " to " + formatTime(nine + 2 * hour) + "."},
        {"a busy hour before it", nine - hour, nine, nine, "The time chosen is free."},
        {"busy for forty days", day - 1, day + 40, nine,
         "No available time was found within 30 days."},
    };
    for (const Case& c : cases) {
        storage.Clear();
        sample::AddSample(storage, {c.busyStart, c.busyFinish, "Busy"});
        double shownStart = 0;
        asks.drive([&](QDialog& dialog) {
            auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
            editor.teStart->setTime(QTime(9, 0));
            // Set after the start, because moving the start takes the end along; this fixes the
            // length at one hour.
            editor.teEnd->setTime(QTime(10, 0));
            editor.btnFindAvailableTime->click();
            // Read while the dialog is still open. The seconds since midnight become a fraction of
            // the day: 10:00 is 36000 / 86400, about 0.4167.
            shownStart = fromQDate(editor.deStart->date()) +
                         QTime(0, 0).secsTo(editor.teStart->time()) / 86400.0;
            // Rejecting keeps the new event out of the storage, so the busy event stays the only
            // one in each case.
            return int(QDialog::Rejected);
        });
        // A new event, away from the busy one, whose times the editor sets.
        Mouse(View(), QEvent::MouseButtonDblClick, PointAt(View(), day + Time(15)));
        ASSERT_FALSE(asks.messages().isEmpty()) << c.name;
        // The messages gather over the cases, so the newest one belongs to this case.
        EXPECT_EQ(asks.messages().last().text.toStdString(), c.message.toStdString()) << c.name;
        EXPECT_NEAR(shownStart, c.expectedStart, 1e-6) << c.name;
    }
}

TEST_F(SchedulerTest, TheControlOpensTheRegisteredEditorClass) {
    // The control asks this function for its editor, so the class can be replaced without touching
    // the control.
    SetEventEditorFormClass(
        [](QWidget* parent) { return std::make_unique<RecordingEditor>(parent); });
    bool registered = false;
    asks.drive([&registered](QDialog& dialog) {
        registered = dynamic_cast<RecordingEditor*>(&dialog) != nullptr;
        return int(QDialog::Rejected);
    });
    Mouse(View(), QEvent::MouseButtonDblClick, PointAt(View(), day + Time(15)));
    // Taken back before the checks, so that a failing one does not leave the class registered.
    SetEventEditorFormClass({});
    EXPECT_TRUE(registered);
    EXPECT_EQ(RecordingEditor::loads, 1);
    // The rejected dialog stores nothing, yet the edit still has its before and after signal.
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(beforeEditing, 1);
    EXPECT_EQ(afterEditing, 1);
}

} // namespace
} // namespace kelmo::test
