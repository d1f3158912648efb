// The edit session's rules, for the user program's rules (a change counts
// while in step) and the manager's (every change counts): what each signal
// of the scheduler and each change of the store does to "an edit runs",
// Modified and the listeners, on a weekly series with its exceptions.
#include "calendar-store/core/custom_fields.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "shared-app/editing/edit_session.h"
#include "tests/calendar-store/series_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kelmo {
namespace {

// The fixture joins a real scheduler, a real store and the session under test, and writes each
// signal of the session as a word with a comma into one string. Comparing that string checks at
// once which signals came, how often and in which order. A test first calls rules(), which picks
// the program's behaviour and clears what earlier steps left, and then drives the scheduler or the
// store.
class EditSessionTest : public ::testing::Test {
public:
    EditSessionTest() {
        DeclareProgramCustomFields(store);
        scheduler.SetStorage(&store);
        // The series is added before the signals are connected, so making it leaves nothing in the
        // heard text.
        series = test::AddWeeklySeries(store, Variant("Anna"), "Standup");
        hear(&EditSession::editBegan, "began");
        hear(&EditSession::editEnded, "ended");
        hear(&EditSession::editSettled, "settled");
        hear(&EditSession::editDropped, "dropped");
        hear(&EditSession::calendarChanged, "changed");
        // The star tells the deletion of a recurring event from that of a single one.
        QObject::connect(&session, &EditSession::deletionBegins,
                         [this](bool recurring) { heard += recurring ? "delete*," : "delete,"; });
        QObject::connect(&session, &EditSession::eventDeleted, [this](TSchedulerEvent* event) {
            heard.append("-").append(event->Caption()).append(",");
        });
    }
    void hear(void (EditSession::*signal)(), const std::string& name) {
        QObject::connect(&session, signal, [this, name] { heard += name + ","; });
    }
    // Resetting Modified comes after the new rules and clearing the text comes last, so nothing
    // that these calls cause is counted for the step that follows.
    void rules(bool manager, bool connected) {
        session.setRules(
            {.connected = [connected] { return connected; }, .everyChangeUnsaved = manager});
        session.setModified(false);
        heard.clear();
    }

    TSchedulerStorage store;
    TScheduler scheduler;
    TSchedulerEvent* stamped = nullptr;
    // The session refers to the scheduler and the store, so they are declared before it and
    // outlive it. The callback only notes which event it was handed.
    EditSession session{scheduler, store, [this](TSchedulerEvent& event) { stamped = &event; }};
    test::WeeklySeries series;
    std::string heard;
};

// Each row gives the rules, one step and the state expected after it. For example, an online
// user's finished edit leaves Modified set and is heard as "ended,settled,", while the same end
// for an offline user is heard alike but leaves Modified clear.
TEST_F(EditSessionTest, EachEditStepByTheProgramsRules) {
    struct Case {
        const char* what;
        bool manager;
        bool connected;
        std::function<void(EditSessionTest&)> step;
        bool editing;
        bool modified;
        std::string heard;
    } cases[] = {
        {"drag begins", false, true,
         [](auto& t) { emit t.scheduler.beforeDragEvent(t.series.pattern); }, true, false,
         "began,"},
        {"sizing begins", true, false,
         [](auto& t) { emit t.scheduler.beforeSizingEvent(t.series.pattern); }, true, false,
         "began,"},
        {"editor opens, offline user", false, false,
         [](auto& t) { emit t.scheduler.beforeEditing(t.series.pattern); }, true, true, "began,"},
        {"edit ends, online user", false, true,
         [](auto& t) { emit t.scheduler.afterEditing(t.series.pattern); }, false, true,
         "ended,settled,"},
        {"edit ends, offline user", false, false,
         [](auto& t) { emit t.scheduler.afterDragEvent(t.series.pattern); }, false, false,
         "ended,settled,"},
        {"edit ends, manager not serving", true, false,
         [](auto& t) { emit t.scheduler.afterSizingEvent(t.series.pattern); }, false, true,
         "ended,settled,"},
        {"a window's edit", false, false, [](auto& t) { t.session.beginEdit(); }, true, true,
         "began,"},
        {"deletion, online user", false, true,
         [](auto& t) { emit t.scheduler.beforeDeleting(t.series.pattern, true); }, false, true,
         "delete*,"},
        {"deletion, offline user", false, false,
         [](auto& t) { emit t.scheduler.beforeDeleting(t.series.moved, false); }, false, false,
         "delete,"},
        {"label from the menu, online user", false, true,
         [](auto& t) {
             // The label choice is heard as a change of the calendar, unlike the menu clicks in
             // the next two rows.
             emit t.scheduler.eventPopupMenuClick(int(TSchedulerEventPopupItem::Label), 0);
         },
         false, true, "changed,"},
        {"menu item without a choice, manager", true, false,
         [](auto& t) {
             // With -1 as the choice the manager's calendar still becomes unsaved, but no signal
             // is sent.
             emit t.scheduler.eventPopupMenuClick(int(TSchedulerEventPopupItem::Open), -1);
         },
         false, true, ""},
        {"delete from the menu, user", false, true,
         [](auto& t) {
             // The click by itself does not count for the user; the deletion is counted when
             // beforeDeleting comes, as in the rows above.
             emit t.scheduler.eventPopupMenuClick(int(TSchedulerEventPopupItem::Delete), 1);
         },
         false, false, ""},
        {"resource navigator, manager", true, false,
         [](auto& t) { emit t.scheduler.resourceNavigatorButtonClick(1); }, false, true, ""},
        {"resource navigator, user", false, true,
         [](auto& t) { emit t.scheduler.resourceNavigatorButtonClick(1); }, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rules(c.manager, c.connected);
        c.step(*this);
        EXPECT_EQ(session.editing(), c.editing);
        EXPECT_EQ(session.modified(), c.modified);
        EXPECT_EQ(heard, c.heard);
        // All rows share one session and rules() does not end an edit, so the edit begun by "drag
        // begins" would otherwise still run in a later row that expects none.
        session.endEdit();
    }
}

TEST_F(EditSessionTest, TheEditorStampsTheEventItOpensAndAWindowMinimisedDropsTheEdit) {
    rules(false, true);
    emit scheduler.beforeEditing(series.moved);
    EXPECT_EQ(stamped, series.moved);
    session.dropEdit();
    EXPECT_FALSE(session.editing());
    EXPECT_EQ(heard, "began,dropped,");
    // Without a running edit the call must send no second "dropped".
    session.dropEdit();
    EXPECT_EQ(heard, "began,dropped,") << "nothing to drop";
}

// The store's own changes leave only the manager's calendar unsaved; a
// series' deletion is heard for each of its events by both.
TEST_F(EditSessionTest, TheStoresChangesByTheProgramsRules) {
    // The user is tested while connected, the state in which its own edits do count, so a clear
    // Modified shows that store changes are treated differently.
    for (bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "manager" : "user");
        rules(manager, true);
        TSchedulerEvent* lunch = test::AddEvent(store, 45420.5, 45420.6, "Lunch");
        EXPECT_EQ(session.modified(), manager);
        // Modified is cleared between the two changes, so the caption change is judged by itself
        // and not by the posting before it.
        session.setModified(false);
        lunch->BeginEditing();
        lunch->SetCaption("Late lunch");
        lunch->EndEditing();
        EXPECT_EQ(session.modified(), manager);
        lunch->Delete();
        // Only the deletion is heard: neither posting the event nor changing its caption sent a
        // signal. The caption is the new one, read while the event still exists.
        EXPECT_EQ(heard, "-Late lunch,");
    }
    heard.clear();
    // Deleting the pattern takes its exceptions with it, so three notices come from one call. Both
    // lunches were deleted in the loop, which is why the store ends up empty.
    series.pattern->Delete();
    EXPECT_EQ(heard, "-Standup,-,-Standup,") << "a deleted occurrence has no caption";
    EXPECT_EQ(store.GetEventCount(), 0);
}

} // namespace
} // namespace kelmo
