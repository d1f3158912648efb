// The manager's edits of the group calendar through its scheduler control and
// its store: while serving, a change is announced by "VsemZakr" when it begins
// and published ("Zabiraite") 100 ms after it ends; without serving only the
// calendar's unsaved state and the edit lock follow it.
#include "calendar-store/core/event.h"
#include "calendar-store/reminders/reminders.h"
#include "dialogs/event_editor_form.h"
#include "platform/widgets/radio_group.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/shared-app/refused_mail.h"
#include "tests/support/driving_ask_service.h"
#include "tests/support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The tests act on a shown manager window through mouse and key events, the pop-up menu, the event
// editor or the store itself, and then look at the recorded broadcasts, the Modified state and the
// edit lock. The announcement and the lock are checked right after the action, while the
// publication comes from a timer and needs the event loop to run, which publications() does.
// serve() chooses the mode and wipes earlier traces, so it comes before the action. Times are
// doubles counted in days, which makes an hour 1/24.
const double kHour = 1.0 / 24;

// Every test starts on the day view of one Monday that holds an occurrence of the series "Standup"
// and the single event "Review" from 13:00 to 14:00, both belonging to MGR.
class ManagerEditHooksTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        series_ = AddWeeklySeries(form_.Storage, Variant("MGR"), "Standup");
        review_ = addEvent("Review", day() + 13 * kHour);
        form_.resize(1200, 900);
        form_.show();
        form_.Scheduler->GoToDate(static_cast<int>(day()), gdmDay);
        // The window is shown and its events are processed first, because the tests aim the mouse
        // at rectangles that the view has laid out.
        QApplication::processEvents();
        // Cleared last, so that nothing the setup caused is counted as a test's broadcast or
        // change.
        form_.broadcasts.clear();
        form_.edits().setModified(false);
    }
    // A plain Monday of the series.
    double day() const { return series_.Monday(3); }
    TSchedulerEvent* addEvent(const std::string& caption, double start) {
        TSchedulerEvent* event = form_.Storage.createEvent();
        event->SetCaption(caption);
        event->SetStart(start);
        event->SetFinish(start + kHour);
        event->SetResourceID(Variant("MGR"));
        event->Post();
        return event;
    }
    // Item 0 of the radio group means serving and item 1 not serving. The timer, the broadcasts
    // and Modified are reset after the switch, so that its own effects are not taken for those of
    // the tested change.
    void serve(bool serving) {
        form_.RadioGroup1->setItemIndex(serving ? 0 : 1);
        form_.exchange().CalendarPeredacha->setEnabled(false);
        form_.broadcasts.clear();
        form_.edits().setModified(false);
    }
    SchedulerView* view() { return form_.Scheduler->CurrentView(); }
    // The index is a position among the events shown now, not in the store, so it has to be looked
    // up again after the view moves to another day. An absent caption fails the test but returns
    // -1, and the caller goes on.
    int shownIndex(const std::string& caption) {
        SchedulerEventCache& events = form_.Scheduler->Events();
        for (int index = 0; index < events.count(); ++index) {
            if (events.at(index).caption.toStdString() == caption)
                return index;
        }
        ADD_FAILURE() << caption << " is not shown";
        return -1;
    }
    QPointF shown(const std::string& caption) {
        return view()->rectOfEvent(shownIndex(caption)).center();
    }
    // Press and release at the same point make a click, which selects the event without dragging
    // it.
    void select(const std::string& caption) {
        Mouse(view(), QEvent::MouseButtonPress, shown(caption));
        Mouse(view(), QEvent::MouseButtonRelease, shown(caption));
    }
    bool published() const { return form_.broadcasts.contains("Zabiraite"); }
    // Waits for the publication, and a while longer for a second one.
    int publications() {
        // EXPECT and not ASSERT, so a missing publication still returns a count, 0, for the caller
        // to compare.
        EXPECT_TRUE(waitUntil([&] { return published(); }));
        // Three times the 100 ms delay, long enough for a second publication to show up.
        runEvents(300);
        return static_cast<int>(form_.broadcasts.count("Zabiraite"));
    }

    ProgramFolder folder_;
    DrivingAskService asked_;
    IsolatedManager form_;
    WeeklySeries series_;
    // Points to an event in the form's store and must not be used once a test has deleted that
    // event.
    TSchedulerEvent* review_ = nullptr;
};

TEST_F(ManagerEditHooksTest, ADragIsAnnouncedAndPublishedAfterTheDropOnlyWhileServing) {
    // Both cases move the same event, first from 13:00 to 15:00 and then from there to 17:00, so
    // each drop is a real change.
    struct Case {
        bool serving;
        double to; // the hour the review is dropped at
    } cases[] = {{true, 15}, {false, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serving ? "serving" : "not serving");
        serve(c.serving);
        // Removed in each case, because the serving case writes this file and the other one checks
        // that it does not exist.
        QFile::remove("kelmoschLAN");
        // The half hour matches the grip: the event is pressed at its centre, 13:30, and dropped
        // at 15:30, so it moves by two hours and starts at 15:00.
        const QPointF to = PointAt(view(), day() + (c.to + 0.5) * kHour);
        Mouse(view(), QEvent::MouseButtonPress, shown("Review"));
        // A move event names no button of its own, while the held left button, passed as the
        // button state, makes it a drag.
        QMouseEvent move(QEvent::MouseMove, to, view()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(view(), &move);
        EXPECT_TRUE(form_.exchange().EventEditing()) << "during the drag";
        EXPECT_EQ(form_.broadcasts, c.serving ? QStringList{"VsemZakr"} : QStringList{});

        Mouse(view(), QEvent::MouseButtonRelease, to);
        EXPECT_NEAR(review_->Start(), day() + c.to * kHour, 1e-9);
        EXPECT_FALSE(form_.exchange().EventEditing());
        EXPECT_TRUE(form_.edits().modified());
        EXPECT_FALSE(published()) << "not before 100 ms";
        if (c.serving) {
            EXPECT_EQ(publications(), 1);
            // The published file is read back, since the broadcast alone does not show which
            // calendar went out. In this block the local name hides the fixture's published().
            const std::unique_ptr<TSchedulerStorage> published =
                CalendarFileReader("kelmoschLAN").LoadEvents(LoadFallback::WithoutIDD);
            bool movedReview = false;
            for (int index = 0; index < published->GetEventCount(); ++index) {
                const TSchedulerEvent& event = *published->GetEvent(index);
                movedReview = movedReview || (event.Caption() == "Review" &&
                                              std::abs(event.Start() - review_->Start()) < 1e-9);
            }
            EXPECT_TRUE(movedReview) << "the review is published where it was dropped";
        } else {
            // As long as publications() waits for a second one, so a publication sent by mistake
            // would have arrived.
            runEvents(300);
            EXPECT_TRUE(form_.broadcasts.isEmpty());
            EXPECT_FALSE(QFile::exists("kelmoschLAN"));
        }
    }
}

// Deleting one occurrence adds an exception and deletes no event, a series
// (from the pop-up menu) deletes several: each is announced and published
// once.
TEST_F(ManagerEditHooksTest, DeletingAnEventAnOccurrenceOrASeriesIsPublishedOnce) {
    serve(true);
    // The order counts: the occurrence on Monday 3 is deleted by the second case, so the series
    // has to be picked on Monday 4, where it is still shown.
    struct Case {
        const char* what;
        const char* caption;
        int week; // the Monday shown
        bool series;
    } cases[] = {{"an event", "Review", 3, false},
                 {"an occurrence", "Standup", 3, false},
                 {"the series", "Standup", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_.Scheduler->GoToDate(static_cast<int>(series_.Monday(c.week)), gdmDay);
        QApplication::processEvents();
        form_.broadcasts.clear();
        form_.edits().setModified(false);
        const int index = shownIndex(c.caption);
        select(c.caption);
        if (c.series) {
            // Sub-item 1 of Delete removes the whole series, and no answer is scripted for it,
            // unlike for the Delete key below.
            form_.Scheduler->EventPopupChoice(index, TSchedulerEventPopupItem::Delete, 1);
        } else {
            asked_.answer(AskButton::Yes);
            Key(view(), Qt::Key_Delete);
        }
        // Compared as a whole list, so a second announcement, for instance one for each deleted
        // event, would fail.
        EXPECT_EQ(form_.broadcasts, QStringList{"VsemZakr"});
        EXPECT_TRUE(form_.edits().modified());
        EXPECT_EQ(publications(), 1);
        EXPECT_FALSE(form_.exchange().RecurringDeletePending) << "the publication clears it";
    }
    EXPECT_EQ(form_.Storage.GetEventCount(), 0) << "the series went with its exceptions";
}

// Every sub-item of the label and show-time-as items writes into the event,
// the first one too.
TEST_F(ManagerEditHooksTest, EveryPopUpMenuChoiceIsAnnouncedAndPublished) {
    serve(true);
    struct Case {
        TSchedulerEventPopupItem item;
        int subItem;
    } cases[] = {{TSchedulerEventPopupItem::Label, 0},
                 {TSchedulerEventPopupItem::ShowTimeAs, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subItem);
        form_.broadcasts.clear();
        form_.edits().setModified(false);
        form_.Scheduler->EventPopupChoice(shownIndex("Review"), c.item, c.subItem);
        EXPECT_TRUE(form_.edits().modified());
        EXPECT_EQ(form_.broadcasts, QStringList{"VsemZakr"});
        EXPECT_EQ(publications(), 1);
    }
}

// The editor shows the manager's stamp on a new event; opening it announces
// the change, its OK stores it and the end of the edit publishes it.
TEST_F(ManagerEditHooksTest, ANewEventCarriesTheManagersStampAndIsPublishedAfterTheEditor) {
    // The destructor restores the default locale however the test ends, so the German one does not
    // reach later tests.
    struct LocaleBack {
        ~LocaleBack() { QLocale::setDefault(QLocale::system()); }
    } localeBack;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A fixed clock makes the stamp predictable: 16:05:09 is 57909 seconds, divided by 86400 to
    // give the part of the day added to the Monday.
    form_.SchedulerClock.now = [this] { return day() + (16 * 3600 + 5 * 60 + 9) / 86400.0; };
    serve(true);
    // The steps are handed over before the double click, because they run while the editor is
    // open, inside the call that opens it.
    asked_.drive([&](QDialog& dialog) {
        auto& editor = static_cast<TMySchedulerEventEditorForm&>(dialog);
        EXPECT_EQ(editor.LblOwner->text(), "Created by MGR on 27.05.24 at 16:05:09");
        EXPECT_TRUE(form_.exchange().EventEditing());
        EXPECT_EQ(form_.broadcasts, QStringList{"VsemZakr"});
        editor.teSubject->setText("Budget");
        editor.btnOk->click();
        return dialog.result();
    });
    // Half past ten lies clear of the review at 13:00, so the double click starts a new event.
    Mouse(view(), QEvent::MouseButtonDblClick, PointAt(view(), day() + 10.5 * kHour));
    EXPECT_FALSE(form_.exchange().EventEditing());
    const std::vector<std::string> events = eventsOf(form_.Storage);
    EXPECT_NE(std::find(events.begin(), events.end(), "Budget@MGR"), events.end());
    EXPECT_EQ(publications(), 1);
}

// Changes that the store makes, the resource navigator and a dismissed
// reminder leave the calendar unsaved; a dismissal while serving is
// published, and an edit that runs meanwhile keeps its lock.
TEST_F(ManagerEditHooksTest, EveryChangeOfTheGroupCalendarLeavesItModified) {
    refuseMailOf(*review_);
    // The review gets its e-mail entries before it is deleted, so that the empty list checked
    // after the loop means they were removed.
    form_.reminders().mailQueue().queue(queueId(*review_));
    // "modified" has to come before "deleted", as both use the review, which no longer exists
    // afterwards.
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"inserted", [&] { addEvent("Lunch", day() + 12 * kHour); }},
        {"modified",
         [&] {
             review_->BeginEditing();
             review_->SetCaption("Review moved");
             review_->EndEditing();
         }},
        {"deleted", [&] { review_->Delete(); }},
        {"navigator", [&] { emit form_.Scheduler->resourceNavigatorButtonClick(1); }},
    };
    for (const Case& c : cases) {
        form_.edits().setModified(false);
        c.change();
        EXPECT_TRUE(form_.edits().modified()) << c.what;
        if (std::string(c.what) == "modified") {
            EXPECT_EQ(review_->GetCustomFieldValueByName("IconIndex").ToString(), "0");
        }
    }
    EXPECT_TRUE(form_.mail().TreeListEmail().empty()) << "the deleted event's e-mail is not sent";
    EXPECT_TRUE(form_.broadcasts.isEmpty()) << "the store's own changes announce nothing";

    for (bool serving : {false, true}) {
        serve(serving);
        // The edit is open before the dismissal, so the lock checked below is one that the
        // dismissal could have cleared by mistake.
        form_.exchange().editBegan();
        form_.StorageRemindersDismissReminder(nullptr);
        EXPECT_TRUE(form_.edits().modified());
        EXPECT_TRUE(form_.exchange().EventEditing()) << "only the edit's end clears it";
        // The timer is only armed here, and serve() switched it off at the start of the round, so
        // its state comes from this dismissal.
        EXPECT_EQ(form_.exchange().CalendarPeredacha->enabled(), serving);
    }
    // Ends the edit left open by the loop without publishing it.
    form_.exchange().editDropped();
}

} // namespace
