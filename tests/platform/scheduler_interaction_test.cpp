// What the user does with the mouse and keys in the scheduler control, and
// what reaches the store and the program's handlers.
#include "platform/scheduler/control/event_labels.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "tests/platform/scheduler_test_support.h"

#include <QLineEdit>

namespace kelmo::test {
namespace {

using sample::Time;

// Typing on a selected range opens a line editor in the view, and Return turns its text into an
// event over that range.
TEST_F(SchedulerTest, SelectingARangeAndTypingCreatesTheEvent) {
    // The slot under the end point belongs to the range: from the 10:00 slot to the 10:30 slot
    // gives an event from 10:00 to 11:00.
    Drag(View(), PointAt(View(), day + Time(10)), PointAt(View(), day + Time(10, 30)));
    // Sent to the view, which opens the editor with this letter already in it. The other four
    // letters go to the editor itself and complete "Lunch".
    Key(View(), Qt::Key_L, QStringLiteral("L"));
    auto* editor = View()->findChild<QLineEdit*>(QStringLiteral("InplaceEdit"));
    // Stops here when no editor has opened, since the keys below would go to a null pointer.
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("unch"));
    Key(editor, Qt::Key_Return);

    ASSERT_EQ(storage.GetEventCount(), 1);
    TSchedulerEvent* created = storage.GetEvent(0);
    EXPECT_EQ(created->Caption(), "Lunch");
    EXPECT_NEAR(created->Start(), day + Time(10), 1e-9);
    EXPECT_NEAR(created->Finish(), day + Time(11), 1e-9);
    EXPECT_EQ(notices.changed, 1);
    EXPECT_EQ(beforeEditing, 1);
    EXPECT_EQ(afterEditing, 1);
    // The new event is the one selected.
    ASSERT_EQ(scheduler.Events().selectedIndexes().size(), 1u);
    EXPECT_EQ(scheduler.Events().at(scheduler.Events().selectedIndexes()[0]).caption,
              QStringLiteral("Lunch"));
}

// Unlike a cancelled editor dialog, an abandoned line editor sends neither the before nor the
// after signal.
TEST_F(SchedulerTest, EscapeDropsTheTypedEvent) {
    // Pressing and releasing at the same point selects a single slot.
    Drag(View(), PointAt(View(), day + Time(10)), PointAt(View(), day + Time(10)));
    Key(View(), Qt::Key_L, QStringLiteral("L"));
    Key(View()->findChild<QLineEdit*>(QStringLiteral("InplaceEdit")), Qt::Key_Escape);
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(beforeEditing + afterEditing, 0);
}

// A move keeps the length, and the place where the box is grabbed counts. It is taken in its
// middle at 9:30 and dropped at 11:30, so it moves by two hours and starts at 11:00.
TEST_F(SchedulerTest, MovingByMouseSendsOneBeforeOneAfterAndPostsOneChange) {
    TSchedulerEvent* event = sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting"});
    // Adding the event has already sent a notice, so the counter starts again before the drag.
    notices.changed = 0;
    const QRectF rect = View()->rectOfEvent(IndexOf("Meeting"));
    ASSERT_FALSE(rect.isEmpty());
    Drag(View(), rect.center(), PointAt(View(), day + Time(11, 30)));

    EXPECT_NEAR(event->Start(), day + Time(11), 1e-9);
    EXPECT_NEAR(event->Finish(), day + Time(12), 1e-9);
    EXPECT_EQ(beforeDrag, 1);
    EXPECT_EQ(afterDrag, 1);
    EXPECT_EQ(beforeSizing + afterSizing, 0);
    EXPECT_EQ(notices.changed, 1);
}

// The lower edge changes the finish alone. It takes in the slot under the mouse, so a drop at
// 10:30 ends the event at 11:00.
TEST_F(SchedulerTest, SizingByMouseSendsOneBeforeOneAfterAndPostsOneChange) {
    TSchedulerEvent* event = sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting"});
    notices.changed = 0;
    const QRectF rect = View()->rectOfEvent(IndexOf("Meeting"));
    // One pixel inside the box, where the press still hits the event but takes hold of its edge
    // instead of moving it.
    Drag(View(), QPointF(rect.center().x(), rect.bottom() - 1),
         PointAt(View(), day + Time(10, 30)));

    EXPECT_NEAR(event->Start(), day + Time(9), 1e-9);
    EXPECT_NEAR(event->Finish(), day + Time(11), 1e-9);
    EXPECT_EQ(beforeSizing, 1);
    EXPECT_EQ(afterSizing, 1);
    EXPECT_EQ(beforeDrag + afterDrag, 0);
    EXPECT_EQ(notices.changed, 1);
}

// The drag is sent step by step, because Escape has to come between the move and the release.
TEST_F(SchedulerTest, AnAbandonedDragStillEndsWithItsAfterSignal) {
    TSchedulerEvent* event = sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting"});
    notices.changed = 0;
    const QPointF from = View()->rectOfEvent(IndexOf("Meeting")).center();
    const QPointF to = PointAt(View(), day + Time(13));
    Mouse(View(), QEvent::MouseButtonPress, from);
    // A move names no button of its own and reports the left one as held down, which is how Qt
    // describes a drag.
    QMouseEvent move(QEvent::MouseMove, to, View()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(View(), &move);
    // Makes sure that a drag is under way, as Escape would otherwise have nothing to end.
    EXPECT_TRUE(View()->dragging());
    Key(View(), Qt::Key_Escape);
    // The button comes up after the drag has ended, so this must not drop the event at 13:00.
    Mouse(View(), QEvent::MouseButtonRelease, to);

    EXPECT_NEAR(event->Start(), day + Time(9), 1e-9);
    EXPECT_EQ(beforeDrag, 1);
    // A program that prepares something in the before signal can rely on the after signal even
    // when nothing was changed.
    EXPECT_EQ(afterDrag, 1);
    EXPECT_EQ(notices.changed, 0);
}

TEST_F(SchedulerTest, MovingAnOccurrenceMakesACustomOccurrence) {
    // The series runs on Tuesdays (bit 2) from 2 April 2024. The shown day, 14 May, is 42 days or
    // six weeks later, so the view holds a calculated occurrence and not the stored event.
    TSchedulerEvent* pattern = sample::AddWeekly(
        storage, {sample::Day(2024, 4, 2) + Time(9), sample::Day(2024, 4, 2) + Time(10), "Weekly"},
        0b0000100);
    const int index = IndexOf("Weekly");
    ASSERT_GE(index, 0);
    // Read before the drag, because the copy it comes from is replaced afterwards.
    const int occurrence = scheduler.Events().at(index).event->RecurrenceIndex();
    EXPECT_EQ(scheduler.Events().at(index).type, etOccurrence);
    notices.changed = 0;
    Drag(View(), View()->rectOfEvent(index).center(), PointAt(View(), day + Time(11, 30)));

    // The move adds a second event to the store instead of changing the series.
    ASSERT_EQ(storage.GetEventCount(), 2);
    TSchedulerEvent* custom = storage.GetEvent(1);
    EXPECT_EQ(custom->EventType(), etCustom);
    // The parent's ID and the occurrence index together tell which occurrence of which series the
    // new event replaces.
    EXPECT_TRUE(VarEquals(custom->ParentID(), pattern->ID()));
    EXPECT_EQ(custom->RecurrenceIndex(), occurrence);
    EXPECT_NEAR(custom->Start(), day + Time(11), 1e-9);
    EXPECT_NEAR(pattern->Start(), sample::Day(2024, 4, 2) + Time(9), 1e-9);
    EXPECT_EQ(notices.changed, 1);
    // The view shows the moved occurrence in place of the calculated one.
    const int shown = IndexOf("Weekly");
    ASSERT_GE(shown, 0);
    EXPECT_EQ(scheduler.Events().at(shown).type, etCustom);
    EXPECT_EQ(scheduler.Events().count(), 1);
}

// Tries one way of changing after the other and checks the store at the end: moving, sizing,
// deleting, typing over the event, creating a new one, and the editor.
TEST_F(SchedulerTest, AReadOnlyControlRefusesChanges) {
    TSchedulerEvent* event = sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting"});
    scheduler.SetReadOnly(true);
    notices.changed = 0;
    const QRectF rect = View()->rectOfEvent(IndexOf("Meeting"));
    Drag(View(), rect.center(), PointAt(View(), day + Time(12)));
    Drag(View(), QPointF(rect.center().x(), rect.bottom() - 1), PointAt(View(), day + Time(12)));
    // A plain click selects the event, so that the Delete key and the typed letter have something
    // to act on.
    Mouse(View(), QEvent::MouseButtonPress, rect.center());
    Mouse(View(), QEvent::MouseButtonRelease, rect.center());
    Key(View(), Qt::Key_Delete);
    Key(View(), Qt::Key_X, QStringLiteral("x"));
    Drag(View(), PointAt(View(), day + Time(14)), PointAt(View(), day + Time(15)));
    Key(View(), Qt::Key_N, QStringLiteral("N"));
    // The editor still opens, to look at the event, and saves nothing.
    bool opened = false;
    asks.drive([&opened](QDialog& dialog) {
        opened = true;
        auto& form = static_cast<TSchedulerEventEditorForm&>(dialog);
        EXPECT_FALSE(form.teSubject->isEnabled());
        // A disabled field still accepts text set by the program, so OK is pressed with a changed
        // subject and has to leave it unsaved.
        form.teSubject->setText(QStringLiteral("Changed"));
        form.btnOk->click();
        return dialog.result();
    });
    Mouse(View(), QEvent::MouseButtonDblClick, rect.center());

    EXPECT_EQ(View()->findChild<QLineEdit*>(QStringLiteral("InplaceEdit")), nullptr);
    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(event->Caption(), "Meeting");
    EXPECT_NEAR(event->Start(), day + Time(9), 1e-9);
    EXPECT_NEAR(event->Finish(), day + Time(10), 1e-9);
    EXPECT_EQ(notices.changed, 0);
    // The drags are refused before they begin, so a program hears nothing of them.
    EXPECT_EQ(beforeDrag + afterDrag + beforeSizing + afterSizing, 0);
    EXPECT_TRUE(opened);
}

TEST_F(SchedulerTest, DeleteKeyDeletesTheSelectedOccurrenceOnly) {
    TSchedulerEvent* pattern = sample::AddWeekly(
        storage, {sample::Day(2024, 4, 2) + Time(9), sample::Day(2024, 4, 2) + Time(10), "Weekly"},
        0b0000100);
    // Counts the signal, which comes after the user has agreed and before the occurrence is gone.
    int deletes = 0;
    bool recurring = false;
    QObject::connect(&scheduler, &TScheduler::beforeDeleting, [&](TSchedulerEvent*, bool r) {
        ++deletes;
        recurring = r;
    });
    const QPointF at = View()->rectOfEvent(IndexOf("Weekly")).center();
    Mouse(View(), QEvent::MouseButtonPress, at);
    Mouse(View(), QEvent::MouseButtonRelease, at);
    // The answer has to be ready before the key, as the question is asked while the key is
    // handled.
    asks.answer(AskButton::No);
    Key(View(), Qt::Key_Delete);
    EXPECT_EQ(deletes, 0) << "the key asks first";
    ASSERT_EQ(asks.messages().size(), 1);
    EXPECT_EQ(asks.messages().front().text, "Delete this occurrence of the series?");
    asks.answer(AskButton::Yes);
    // The refusal leaves the occurrence selected, so the key can be pressed again without another
    // click.
    Key(View(), Qt::Key_Delete);

    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(recurring);
    // IndexOf gives -1 for a caption that is not shown.
    EXPECT_EQ(IndexOf("Weekly"), -1);
    EXPECT_EQ(pattern->EventType(), etPattern);
    // The next Tuesday still has its occurrence, so the deletion took just one out of the series.
    scheduler.GoToDate(static_cast<int>(day) + 7, gdmDay);
    EXPECT_GE(IndexOf("Weekly"), 0);
}

TEST_F(SchedulerTest, TheEventPopUpMenuLabelsTheEventAndReportsTheSubItem) {
    TSchedulerEvent* event = sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting"});
    // Starts at -1, so a signal that does not come cannot pass for the first item.
    int item = -1, sub = -1;
    QObject::connect(&scheduler, &TScheduler::eventPopupMenuClick, [&](int i, int s) {
        item = i;
        sub = s;
    });
    // Makes the choice directly, without opening a menu. For the label item the sub-item is the
    // position in the label list, and the event receives that label's colour.
    scheduler.EventPopupChoice(IndexOf("Meeting"), TSchedulerEventPopupItem::Label, 2);
    EXPECT_EQ(event->LabelColor(), EventLabels().Item(2).Color);
    EXPECT_EQ(item, static_cast<int>(TSchedulerEventPopupItem::Label));
    EXPECT_EQ(sub, 2);
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {

// A box too small for its text shows the whole text as a tooltip; a box that
// shows it all has none.
TEST_F(SchedulerTest, ABoxTooSmallForItsTextShowsItAsATooltip) {
    const char* longCaption = "Quarterly budget review with the whole sales team and the auditors";
    sample::AddSample(storage, {day + sample::Time(9), day + sample::Time(9, 30), "Call"});
    sample::AddSample(storage, {day + sample::Time(11), day + sample::Time(11, 30), longCaption,
                                nullptr, 0, 2, false, "Room 4"});
    // In the month view the boxes are narrow, so the long caption no longer fits while the short
    // one does.
    scheduler.GoToDate(static_cast<int>(day), gdmMonth);
    // Lets waiting events run first, so that the boxes are measured in the new view.
    QApplication::processEvents();
    EXPECT_EQ(View()->toolTipAt(View()->rectOfEvent(IndexOf(longCaption)).center()),
              QString(longCaption) + " (Room 4)");
    EXPECT_EQ(View()->toolTipAt(View()->rectOfEvent(IndexOf("Call")).center()), "");
    // A point near the lower left corner with no event under it has no tooltip either.
    EXPECT_EQ(View()->toolTipAt(QPointF(1, View()->height() - 2)), "");
}

} // namespace kelmo::test

namespace kelmo::test {

// Arrow keys move the shown dates by a day, Page Up/Down by what the view
// shows at once, Home back to today.
TEST_F(SchedulerTest, KeysMoveTheShownDates) {
    const int tuesday = static_cast<int>(day);
    // One row: how the view is set up, the key, and the first selected day expected after it. Each
    // setup sets both date and view, so the cases do not depend on one another although they share
    // the control.
    struct Case {
        const char* name;
        std::function<void(TScheduler&)> show;
        int key;
        int expected;
    };
    // Months and years differ in length, so those steps are worked out on the calendar: one month
    // on is 14 June, 31 days later, and one year back is 14 May 2023.
    const QDate may14(2024, 5, 14);
    const Case cases[] = {
        {"day, right", [&](TScheduler& s) { s.GoToDate(tuesday, gdmDay); }, Qt::Key_Right,
         tuesday + 1},
        {"day, left", [&](TScheduler& s) { s.GoToDate(tuesday, gdmDay); }, Qt::Key_Left,
         tuesday - 1},
        {"day, page down", [&](TScheduler& s) { s.GoToDate(tuesday, gdmDay); },
         Qt::Key_PageDown, tuesday + 1},
        {"week, page up", [&](TScheduler& s) { s.GoToDate(tuesday, gdmWeek); }, Qt::Key_PageUp,
         tuesday - 7},
        {"month, page down", [&](TScheduler& s) { s.GoToDate(tuesday, gdmMonth); },
         Qt::Key_PageDown, fromQDate(may14.addMonths(1))},
        {"year, page up",
         [&](TScheduler& s) {
             // The date is set through the day view first, because switching to the year view
             // takes no date.
             s.GoToDate(tuesday, gdmDay);
             s.SetYearViewActive();
         },
         Qt::Key_PageUp, fromQDate(may14.addYears(-1))},
        {"month, home", [&](TScheduler& s) { s.GoToDate(tuesday, gdmMonth); }, Qt::Key_Home,
         today()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(scheduler);
        // Read after the setup and before the key, so the check below sees a change of view made
        // by the key alone.
        const TSchedulerViewKind kind = scheduler.ActiveView();
        Key(View(), c.key);
        ASSERT_FALSE(scheduler.SelectedDays().empty());
        // The step starts from the chosen date and not from the start of the period: a week back
        // from Tuesday is the Tuesday before.
        EXPECT_EQ(scheduler.SelectedDays().front(), c.expected);
        EXPECT_EQ(scheduler.ActiveView(), kind) << "the view stays";
    }
}

} // namespace kelmo::test
