// The resources table of the manager: deleting a user's row, the rights and
// show choices, leaving the grid, and the resources layout editor.
#include "calendar-store/core/event_list.h"
#include "calendar-store/resources/resources.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/scheduler/editors/resources_layout_editor.h"
#include "shared-app/presence/peer_list.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Drives the manager's window through its resources grid, questions and layout dialog, then
// compares what the storage, the rights table, the modified mark and the published file say. The
// fixture starts with rows MGR, ANNA and BERT, no broadcasts, the publication timer off and the
// modified mark clear, so a later change in these comes from the step under test. Answers and
// dialog handlers are queued on the ask service before the click that needs them, because the
// question runs inside that click. Published values are read only after runEvents has let the
// publication timer fire.
constexpr double kMonday = 45418; // 2024-05-06
// Times are counted in days, so an hour is 1/24 and kMonday + 9 * kHour is nine o'clock on that
// Monday.
constexpr double kHour = 1.0 / 24;

// A weekly series on Mondays at the hour, shared by the resources, whose
// second Monday is deleted and whose third moves two hours later.
void addSeries(TSchedulerStorage& store, const std::string& caption, double hour,
               const std::vector<std::string>& resources) {
    InUpdate(store, [&] {
        TSchedulerEvent* pattern = store.createEvent();
        pattern->SetCaption(caption);
        pattern->SetStart(kMonday + hour * kHour);
        pattern->SetFinish(kMonday + (hour + 1) * kHour);
        for (const std::string& resource : resources)
            pattern->ShareWithResource(Variant(resource));
        pattern->SetEventType(etPattern);
        TSchedulerEventRecurrenceInfo& info = pattern->RecurrenceInfo();
        info.SetRecurrence(reWeekly);
        info.SetPeriodicity(1);
        // The weekdays are a bit mask, and bit 1 is Monday: the tests find the series on days 0
        // and 21, both Mondays.
        info.SetOccurDays(1u << 1);
        // The series must not run out within the four weeks the tests look at, since they still
        // expect its Monday on day 21.
        info.SetCount(-1);
        // The pattern is posted before occurrences are made from it.
        pattern->Post();
        // With its two exceptions a series takes up three events in the storage: the pattern, this
        // deleted Monday and the moved one.
        store.CreateOccurrence(pattern, kMonday + 7, etException)->Post();
        TSchedulerEvent* moved = store.CreateOccurrence(pattern, kMonday + 14, etCustom);
        // For a series at 13 the third Monday goes from day 14 hour 13 to day 14 hour 15, which
        // shownFor prints as "14+15".
        moved->MoveTo(kMonday + 14 + (hour + 2) * kHour);
        moved->Post();
    });
}

// Adds one event on the Wednesday from 8 to 9, shared by the given resources. shownFor prints its
// time as "2+8".
void addSingle(TSchedulerStorage& store, const std::string& caption,
               const std::vector<std::string>& resources) {
    TSchedulerEvent* event = store.createEvent();
    event->SetCaption(caption);
    event->SetStart(kMonday + 2 + 8 * kHour);
    event->SetFinish(kMonday + 2 + 9 * kHour);
    for (const std::string& resource : resources)
        event->ShareWithResource(Variant(resource));
    event->Post();
}

// "caption day+hour" of every event and occurrence a resource shows over the
// first four weeks, as the occurrence calculator finds them.
std::vector<std::string> shownFor(TSchedulerStorage& store, const std::string& resource) {
    TSchedulerFilteredEventList list;
    // The range covers the Mondays on days 0, 7, 14 and 21, so it holds a regular, a deleted and a
    // moved occurrence of each series.
    store.GetEvents(list, kMonday, kMonday + 28, Variant(resource));
    std::vector<std::string> shown;
    for (int index = 0; index < list.GetCount(); ++index) {
        const TSchedulerEvent& event = *list.GetEvent(index);
        const double start = event.Start() - kMonday;
        // The day is cut off but the hour is rounded, because 1/24 has no exact binary form: 13
        // hours may come back as 12.999999, which a plain cast would print as 12.
        shown.push_back(event.Caption() + " " + std::to_string(int(start)) + "+" +
                        std::to_string(int(std::lround((start - int(start)) * 24))));
    }
    // Sorting by text makes the expectations independent of the order in which the events are
    // found.
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The folder and the ask service are declared before the window, so they exist when it is built
// and are destroyed after it.
class ManagerResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        // The users heard get rows below the manager's own, so throughout the tests row 0 is MGR,
        // row 1 is ANNA and row 2 is BERT.
        form_.hear("ANNA", "10.213.0.2");
        form_.hear("BERT", "10.213.0.3");
        // The set-up itself may leave broadcasts, a due publication and a modified mark behind.
        // They are reset here so that the tests see only their own effects.
        form_.broadcasts.clear();
        form_.exchange().CalendarPeredacha->setEnabled(false);
        form_.edits().setModified(false);
    }
    QTableWidget* grid() { return form_.tvResources->grid(); }
    // Deletes through the navigator's button, which works on the current row, so the row is made
    // current first. The answer to the question must already be queued.
    void deleteRow(int row) {
        grid()->setCurrentCell(row, RightsModel::kNameColumn);
        form_.tvResources->navigator()->findChild<QToolButton*>("navDelete")->click();
    }
    // The user picks the text in the cell's drop-down.
    void pick(int row, int column, const QString& text) {
        const QModelIndex cell = grid()->model()->index(row, column);
        grid()->setCurrentIndex(cell);
        // The drop-down of an earlier pick is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid()->edit(cell);
        // findChild returns whichever combo box it meets first under the grid. One still waiting
        // for its deletion would be taken for the one just opened, which is why those deletions
        // are carried out beforehand.
        auto* choice = grid()->findChild<QComboBox*>();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(choice);
        choice->setCurrentText(text);
        // Qt emits activated only for a choice made by the user, not for setCurrentText, so the
        // signal is sent by hand to have the pick taken over.
        emit choice->activated(choice->currentIndex());
    }
    // Opens the published file anew on each call, so it shows the state of the last publication
    // and not that of the storage.
    std::string published(const std::string& section, const char* key) {
        return CalendarFileReader("kelmoschLAN").Value(section, key);
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
};

TEST_F(ManagerResourcesTest, DeletingAUserTakesTheUsersOwnEventsAndLeavesSharedOnesToTheOthers) {
    TSchedulerStorage& store = form_.Storage;
    // Of these events only the "anna weekly" series and "anna alone" belong to ANNA by herself.
    // That makes the 2 in the question below, the series counting once although it is stored as
    // three events.
    addSeries(store, "anna weekly", 9, {"ANNA"});
    addSeries(store, "team weekly", 13, {"ANNA", "BERT"});
    addSingle(store, "anna alone", {"ANNA"});
    addSingle(store, "anna and bert", {"ANNA", "BERT"});
    addSingle(store, "manager's", {"MGR"});
    // A series of Bert's whose moved Monday was given to Anna alone.
    addSeries(store, "bert weekly", 16, {"BERT"});
    for (int index = 0; index < store.GetEventCount(); ++index) {
        TSchedulerEvent* event = store.GetEvent(index);
        // Two stored events carry this caption, the pattern and the moved Monday. The event type
        // singles out the moved one.
        if (event->Caption() == "bert weekly" && event->EventType() == etCustom)
            event->SetResourceID(Variant("ANNA"));
    }
    // Taken after the moved Monday went to ANNA. As the list must be the same after the deletion
    // and then contains "bert weekly 14+18", that Monday counts as BERT's here already.
    const std::vector<std::string> bertBefore = shownFor(store, "BERT");
    // An edit in progress and a set flag are arranged so that the deletion's effect on both can be
    // seen: the edit must survive and the flag must be cleared.
    form_.exchange().editBegan();
    form_.exchange().MergePublishFlag = true;

    asked_.answer(AskButton::Yes);
    deleteRow(1);
    // The assertion stops the test before the first message is read from an empty list.
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages()[0].text, "Delete ANNA and the 2 events only they attend?")
        << "Anna's series and her single event; her exception of Bert's series stays with it";

    EXPECT_EQ(tableOf(*form_.tvResources), (std::vector<std::string>{"MGR,Write,Yes",
                                                                      "BERT,Write,Yes"}));
    EXPECT_EQ(resourcesOf(store), (std::vector<std::string>{"MGR", "BERT"}));
    EXPECT_EQ(shownFor(store, "ANNA"), std::vector<std::string>{});
    EXPECT_EQ(shownFor(store, "BERT"), bertBefore) << "Bert keeps every shared occurrence";
    // Day 7 is missing from both series because that Monday is deleted. Day 14 is two hours late:
    // 16 becomes 18 and 13 becomes 15.
    EXPECT_EQ(shownFor(store, "BERT"),
              (std::vector<std::string>{"anna and bert 2+8", "bert weekly 0+16",
                                        "bert weekly 14+18", "bert weekly 21+16",
                                        "team weekly 0+13", "team weekly 14+15",
                                        "team weekly 21+13"}));
    // A deleted occurrence has no caption of its own.
    EXPECT_EQ(eventsOf(store),
              (std::vector<std::string>{"@BERT", "@BERT", "anna and bert@BERT",
                                        "bert weekly@BERT", "bert weekly@BERT", "manager's@MGR",
                                        "team weekly@BERT", "team weekly@BERT"}));
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.exchange().EventEditing()) << "the edit in progress is still one";
    EXPECT_FALSE(form_.exchange().MergePublishFlag);
    // This button opens the layout editor, and two resources are still left to arrange.
    EXPECT_TRUE(form_.ribbon().button("BarLargeButton27")->isEnabled());

    // Gives the publication timer time to fire. The single broadcast and the sections of the
    // published file depend on it.
    runEvents(300);
    EXPECT_EQ(form_.broadcasts, QStringList{"Zabiraite"});
    EXPECT_EQ(CalendarFileReader("kelmoschLAN").ResourceSections(),
              (std::vector<std::string>{"MGR", "BERT"}));
}

// The question comes before anything changes, names the user and counts the
// events that would go: a series once with its exceptions, no shared event.
// No, the default, keeps the row, the user and every event.
TEST_F(ManagerResourcesTest, DeletingAUserAsksFirstAndNoKeepsEverything) {
    TSchedulerStorage& store = form_.Storage;
    // BERT's series and his two single events make the 3 in the question. The event he shares with
    // ANNA would stay and is not counted.
    addSeries(store, "bert weekly", 9, {"BERT"});
    addSingle(store, "bert alone", {"BERT"});
    addSingle(store, "bert again", {"BERT"});
    addSingle(store, "anna and bert", {"ANNA", "BERT"});
    addSingle(store, "anna's", {"ANNA"});
    // Adding events marks the calendar as modified, so the mark is cleared to show that the
    // refused deletion does not set it.
    form_.edits().setModified(false);
    const std::vector<std::string> before = eventsOf(store);

    asked_.answer(AskButton::No);
    deleteRow(2);
    ASSERT_EQ(asked_.messages().size(), 1);
    const AskMessage& question = asked_.messages()[0];
    EXPECT_EQ(question.text, "Delete BERT and the 3 events only they attend?");
    EXPECT_EQ(question.icon, AskIcon::Question);
    EXPECT_EQ(question.buttons, (QList<AskButton>{AskButton::Yes, AskButton::No}));
    EXPECT_EQ(question.defaultButton, AskButton::No);
    EXPECT_EQ(tableOf(*form_.tvResources), (std::vector<std::string>{
                                               "MGR,Write,Yes", "ANNA,Write,Yes", "BERT,Write,Yes"}));
    EXPECT_EQ(resourcesOf(store), (std::vector<std::string>{"MGR", "ANNA", "BERT"}));
    EXPECT_EQ(eventsOf(store), before);
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled()) << "nothing is published";

    // Without an event of their own, and with one.
    for (const char* user : {"CARL", "DORA"}) {
        // The rights row and the storage resource are separate things, and a user added by hand
        // needs both to match one that was heard on the network.
        form_.rights().appendRow({user, "Write", "Yes"});
        AddNamedResource(store, user);
    }
    addSingle(store, "dora's", {"DORA"});
    // The question has its own wording for no event and for exactly one, beside the counted form
    // checked above.
    const std::pair<const char*, const char*> questions[] = {
        {"CARL", "Delete CARL? No event is theirs alone."},
        {"DORA", "Delete DORA and the event only they attend?"}};
    for (const auto& [user, text] : questions) {
        asked_.answer(AskButton::No);
        deleteRow(form_.rights().findName(user, false));
        // The ask service keeps the earlier messages, so the newest is the one at the end.
        EXPECT_EQ(asked_.messages().back().text, text);
    }
    // The three rows of the fixture plus CARL and DORA, since each deletion was answered with No.
    EXPECT_EQ(form_.rights().rowCount(), 5);
}

// Also a row that names the manager in other letters, as a file may hold it:
// that name finds the manager's own resource.
TEST_F(ManagerResourcesTest, TheOwnRowCannotBeDeleted) {
    addSingle(form_.Storage, "manager's", {"MGR"});
    // Only a row is added, no resource, so the storage keeps three resources while the table has
    // four rows.
    form_.rights().appendRow({"mgr", "Write", "Yes"});
    form_.edits().setModified(false); // the event added is a change of its own
    // Row 0 is the manager's own and row 3 the one just appended. No answer is queued, as no
    // question may come up for either.
    for (int row : {0, 3}) {
        deleteRow(row);
        EXPECT_EQ(form_.rights().rowCount(), 4);
        EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"MGR", "ANNA", "BERT"}));
        EXPECT_EQ(form_.Storage.GetEventCount(), 1);
        EXPECT_FALSE(form_.edits().modified());
        EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled());
    }
    EXPECT_TRUE(asked_.messages().isEmpty()) << "refused without a word";
}

TEST_F(ManagerResourcesTest, TheCountUnderTheTableSaysWhatItCounts) {
    const auto* footer = form_.tvResources->findChild<QLabel*>("footer");
    EXPECT_EQ(footer->text(), "Resources: 3");
    // The label is fetched once and read again, so the new number shows that the footer follows
    // the model without a reload.
    form_.rights().appendRow({"CARL", "Write", "Yes"});
    EXPECT_EQ(footer->text(), "Resources: 4");
}

// "Read" on the own row turns back to "Write"; a user's "Read" reaches the
// users as Rt "R". Either way the group calendar is published again.
TEST_F(ManagerResourcesTest, RightsPickedInTheTableArePublished) {
    struct Case {
        int row;
        std::string name;
        std::string rights;
        std::string rt;
    };
    // "Read" is picked in both cases. The manager's own row must fall back to "Write" and be
    // published as "W", while ANNA keeps "Read" and is published as "R".
    for (const Case& c : {Case{0, "MGR", "Write", "W"}, Case{1, "ANNA", "Read", "R"}}) {
        SCOPED_TRACE(c.name);
        // Both are reset for each case, or the second would pass on what the first left behind.
        form_.edits().setModified(false);
        form_.broadcasts.clear();
        pick(c.row, RightsModel::kRightsColumn, "Read");
        EXPECT_EQ(form_.rights().value(c.row, RightsModel::kRightsColumn), c.rights);
        EXPECT_TRUE(form_.edits().modified());
        ASSERT_TRUE(form_.exchange().CalendarPeredacha->enabled());
        runEvents(300);
        EXPECT_EQ(form_.broadcasts, QStringList{"Zabiraite"});
        EXPECT_EQ(published(c.name, "Rt"), c.rt);
    }
    // Hiding a user is published under SW as "22". The same value in a calendar file is read back
    // as "No" in the Show column.
    pick(2, RightsModel::kShowColumn, "No");
    runEvents(300);
    EXPECT_EQ(published("BERT", "SW"), "22");
}

TEST_F(ManagerResourcesTest, LeavingTheGridPostsTheEditInProgress) {
    form_.show();
    form_.activateWindow();
    // Focus moves between widgets only in an active window, and the window system grants
    // activation with a delay, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &form_; }));
    const QModelIndex show = grid()->model()->index(1, RightsModel::kShowColumn);
    grid()->setFocus();
    grid()->setCurrentIndex(show);
    grid()->edit(show);
    auto* choice = grid()->findChild<QComboBox*>();
    ASSERT_TRUE(choice);
    choice->setFocus();
    // No activated signal follows here, unlike in pick, so the new text is still an unposted edit
    // when the focus leaves.
    choice->setCurrentText("No");
    form_.TreeList1->setFocus();
    EXPECT_EQ(form_.rights().value(1, RightsModel::kShowColumn), "No");
    // Leaving the grid also gives up its focused row, which -1 expresses.
    EXPECT_EQ(form_.tvResources->focusedRow(), -1);
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());
}

TEST_F(ManagerResourcesTest, LayoutEditorOrdersAndHidesAndTheSavedCalendarKeepsIt) {
    // The handler is registered before the button is clicked, because the click does not return
    // until the dialog has been dealt with.
    asked_.workModal([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("lbResources");
        list->setCurrentRow(2);
        // Two steps up carry BERT from the third place to the first: MGR, ANNA, BERT becomes MGR,
        // BERT, ANNA and then BERT, MGR, ANNA.
        dialog.findChild<QPushButton*>("btnUp")->click();
        dialog.findChild<QPushButton*>("btnUp")->click();
        list->item(2)->setCheckState(Qt::Unchecked); // ANNA, now last
        dialog.findChild<QPushButton*>("btnOK")->click();
        return dialog.result();
    });
    form_.ribbon().button("BarLargeButton27")->click();
    EXPECT_EQ(asked_.modalWindows(), QStringList{"Resources Layout"});
    EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"BERT", "MGR", "ANNA"}));
    // The storage keeps all three resources, but the scheduler lists only the visible ones, so
    // hidden ANNA is absent.
    ASSERT_EQ(form_.Scheduler->Resources().size(), 2u);
    EXPECT_EQ(form_.Scheduler->Resources()[0].name, "BERT");
    EXPECT_EQ(form_.Scheduler->Resources()[1].name, "MGR");
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Write,No", "BERT,Write,Yes"}))
        << "the table keeps the order the users came in, and says who is hidden";
    ASSERT_TRUE(form_.exchange().CalendarPeredacha->enabled()) << "the users follow at once";
    runEvents(300);
    // One hidden resource is published twice over, as the right SW and as the layout's own Visible
    // key.
    EXPECT_EQ(published("ANNA", "SW"), "22");
    EXPECT_EQ(published("ANNA", "Visible"), "No");

    // The save takes its target from CurrentFile, so a path in the temporary folder is set first.
    form_.CurrentFile = (folder_.path() + "/group.kcf").toStdString();
    form_.BarButton29Click();
    // A second manager starts in the same folder and must come up with the new order and with
    // ANNA, now item 2, hidden.
    IsolatedManager restarted;
    restarted.loadWithoutTimers();
    EXPECT_EQ(resourcesOf(restarted.Storage), (std::vector<std::string>{"BERT", "MGR", "ANNA"}));
    EXPECT_FALSE(restarted.Storage.Resources().Items().GetItem(2)->Visible());
    EXPECT_EQ(restarted.Scheduler->Resources().size(), 2u);
}

// A Show picked in the table hides or shows the resource in the manager's
// own views as the layout editor would, and the publication carries both.
TEST_F(ManagerResourcesTest, ShowPickedInTheTableIsTheLayoutsVisibility) {
    // Collects the names anew on each call, so the same lambda serves before and after a pick.
    const auto shown = [&] {
        std::vector<std::string> names;
        for (const SchedulerResource& resource : form_.Scheduler->Resources())
            names.push_back(resource.name.toStdString());
        return names;
    };
    pick(1, RightsModel::kShowColumn, "No");
    // Row 1 of the table and item 1 of the storage are both ANNA here, because the layout order
    // has not been changed.
    EXPECT_FALSE(form_.Storage.Resources().Items().GetItem(1)->Visible());
    EXPECT_EQ(shown(), (std::vector<std::string>{"MGR", "BERT"}));
    runEvents(300);
    EXPECT_EQ(published("ANNA", "SW"), "22");
    EXPECT_EQ(published("ANNA", "Visible"), "No");

    pick(1, RightsModel::kShowColumn, "Yes");
    // Shown again, ANNA returns to her old place between the two others, not to the end.
    EXPECT_EQ(shown(), (std::vector<std::string>{"MGR", "ANNA", "BERT"}));
    asked_.workModal([](QDialog& dialog) {
        const auto* list = dialog.findChild<QListWidget*>("lbResources");
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked) << "the editor shows ANNA again";
        // Rejecting the dialog ends it without taking anything over.
        return int(QDialog::Rejected);
    });
    form_.layoutEditorClick();
}

// A calendar saved while the layout and the table disagreed opens with what
// the users were shown.
TEST_F(ManagerResourcesTest, AFileWhoseLayoutAndTableDisagreeOpensAsTheUsersSawIt) {
    const std::string group = (folder_.path() + "/group.kcf").toStdString();
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        for (const char* name : {"MGR", "ANNA", "BERT"})
            AddNamedResource(*store, name);
        // The layout hides ANNA, while the rights written below hide BERT with "22": the two
        // contradict each other for both users.
        store->Resources().Items().GetItem(1)->SetVisible(false);
    });
    WriteCalendarFile(group, *store, 2, true,
                      {{"MGR", "W", "11"}, {"ANNA", "W", "11"}, {"BERT", "W", "22"}});
    asked_.chooseFile(QString::fromStdString(group));
    form_.BarButton27Click();
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Write,Yes", "BERT,Write,No"}));
    // The rights win on both counts. ANNA becomes visible against the layout and BERT hidden, in
    // step with the table.
    EXPECT_TRUE(form_.Storage.Resources().Items().GetItem(1)->Visible());
    EXPECT_FALSE(form_.Storage.Resources().Items().GetItem(2)->Visible());
}

TEST_F(ManagerResourcesTest, LayoutEditorCancelledOrWithoutResourcesChangesNothing) {
    // The first item, MGR, is unticked before the dialog is rejected, so there is a change that
    // must be dropped.
    asked_.closeModal(QDialog::Rejected, [](QDialog& dialog) {
        dialog.findChild<QListWidget*>("lbResources")->item(0)->setCheckState(Qt::Unchecked);
    });
    form_.layoutEditorClick();
    EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"MGR", "ANNA", "BERT"}));
    EXPECT_TRUE(form_.Storage.Resources().Items().GetItem(0)->Visible());

    FreeResources(form_.Storage);
    // Cleared after the resources are freed, so that the mark tells only what the next click does.
    form_.edits().setModified(false);
    form_.layoutEditorClick();
    EXPECT_EQ(asked_.modalWindows().size(), 1) << "no editor without a resource";
    EXPECT_FALSE(form_.edits().modified());
}

} // namespace

// Pictures of the resources table, the tab "Resources" and the layout editor,
// for people to look at. Runs only when KELMO_SCREENSHOT_DIR names a folder
// (under Xvfb, for example).
TEST_F(ManagerResourcesTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    const auto save = [&](QWidget& widget, const char* name) {
        // Pending layout and paint events are handled first, so the picture shows the widget in
        // its final state.
        QApplication::processEvents();
        widget.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
    };
    // One user with "Read" and one with "No" make the pictures show more than the default values.
    pick(1, RightsModel::kRightsColumn, "Read");
    pick(2, RightsModel::kShowColumn, "No");
    form_.resize(1024, 700);
    form_.show();
    form_.ribbon().setCurrentWidget(form_.ribbon().tab("Resources"));
    grid()->setCurrentCell(1, RightsModel::kNameColumn);
    save(form_, "manager_resources_table");
    asked_.workModal([&](QDialog& dialog) {
        dialog.findChild<QListWidget*>("lbResources")->item(1)->setCheckState(Qt::Unchecked);
        // The dialog is shown within the handler, so it is on screen when its picture is taken.
        dialog.show();
        save(dialog, "resources_layout_editor");
        return int(QDialog::Rejected);
    });
    form_.layoutEditorClick();
}
