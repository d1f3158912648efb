// The manager's calendar documents: the users' rights in its files, the
// automatic save armed while a file is open, the publication restarted when
// the group calendar is replaced, and "All Events", on a group calendar with a
// weekly series whose exceptions must survive every save and load.
#include "platform/app/scripted_ask_service.h"
#include "platform/widgets/application_menu.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/ribbon_edit_item.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "shared-app/reminders/reminder_mail_queue.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/shared-app/document_test_support.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Each test calls the form's click handlers directly and then compares three things: the form's
// own state, the calendar files read back from disk, and the settings file. An enabled
// CalendarPeredacha is taken as the sign that a publication is due, and no test here waits for the
// broadcast itself. Commands that ask for a file or a confirmation get their answer from the ask
// service, so the answer has to be scripted before the click.
class ManagerDocumentTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        form_.hear("ANNA", "10.213.0.2");
        // Row 0 is the manager's own "MGR", so the user just heard is row 1.
        form_.rights().setValue(1, RightsModel::kRightsColumn, "Read");
        addSeriesWithExceptions(form_.Storage, "ANNA");
        // Building the calendar is itself a change, so the timer and Modified are cleared last.
        // Otherwise a later check that a command sets them could pass without the command doing
        // anything.
        form_.exchange().CalendarPeredacha->setEnabled(false);
        form_.edits().setModified(false);
    }
    std::string file(const char* name) const {
        return folder_.path().toStdString() + "/" + name;
    }
    QString settingsFile() const { return folder_.path() + "/kelmoManagerV.ini"; }
    // The names come in table order, so comparing them checks the order of the rows as well.
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (const ResourceRow& row : form_.rights().rows())
            names.push_back(row.name);
        return names;
    }
    void choose(const std::string& chosen) { asked_.chooseFile(QString::fromStdString(chosen)); }

    // Members are destroyed in reverse order, so the form goes first, while the folder and the ask
    // service it uses still exist.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
};

TEST_F(ManagerDocumentTest, TheFileCarriesTheRightsAndComesBackAfterNew) {
    const std::string group = file("group.kcf");
    // The old file holds a section "Gone" that the table does not have. The save must replace the
    // file's sections and not add to them, so only MGR and ANNA may remain.
    writeDocumentFile(group, {"MGR", "Gone"}, "stale");
    const auto saved = shownEvents(form_.Storage);
    // With the current file set by hand, the save needs no file answer, and none is scripted.
    form_.CurrentFile = group;
    form_.edits().setModified(true);

    form_.BarButton29Click();

    const CalendarFileReader written(group);
    EXPECT_EQ(written.ResourceSections(), (std::vector<std::string>{"MGR", "ANNA"}));
    // The table's "Read" is written as "R", and opening the file below must turn it back into
    // "Read".
    EXPECT_EQ(written.Value("ANNA", "Rt"), "R");
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_TRUE(form_.autoSaveTimer()->enabled());
    EXPECT_EQ(pathFileIn(settingsFile()), group);
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled()) << "a save publishes nothing";

    asked_.answer(AskButton::Yes); // "Are you sure?"
    form_.BarButton41Click();
    EXPECT_EQ(rowNames(), std::vector<std::string>{"MGR"});
    EXPECT_EQ(form_.Storage.GetEventCount(), 0);
    EXPECT_TRUE(form_.CurrentFile.empty());
    EXPECT_FALSE(form_.autoSaveEdit()->isEnabled());
    EXPECT_FALSE(form_.autoSaveTimer()->enabled());
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());
    EXPECT_FALSE(form_.edits().modified());

    // New has just enabled the timer, so it is switched off again to let the check after the open
    // show what the open did.
    form_.exchange().CalendarPeredacha->setEnabled(false);
    choose(group);
    form_.BarButton27Click();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"MGR", "ANNA"}));
    EXPECT_EQ(form_.rights().value(1, RightsModel::kRightsColumn), "Read");
    EXPECT_EQ(shownEvents(form_.Storage), saved);
    EXPECT_EQ(form_.CurrentFile, group);
    EXPECT_TRUE(form_.autoSaveTimer()->enabled());
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());
    // Opening counts as a change of the group calendar, so Modified is set even though the events
    // equal those in the file.
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_EQ(form_.documents().recentCalendars(), QStringList{QString::fromStdString(group)});
}

TEST_F(ManagerDocumentTest, AFileWithoutTheOwnSectionGetsTheOwnRowLast) {
    // Neither section belongs to the manager, so the own row has to be added on opening.
    writeDocumentFile(file("other.kcf"), {"ANNA", "BERT"}, "other manager's",
                      {{"ANNA", "W", "11"}, {"BERT", "R", "22"}});
    choose(file("other.kcf"));

    form_.BarButton27Click();

    EXPECT_EQ(rowNames(), (std::vector<std::string>{"ANNA", "BERT", "MGR"}));
    // The store's resource 2 must match row 2 of the table, where the own row was appended.
    EXPECT_EQ(form_.Storage.GetResourceName(2), "MGR");
    EXPECT_TRUE(form_.edits().modified());
    // The opened file was written again with the own row.
    EXPECT_EQ(CalendarFileReader(file("other.kcf")).Value("MGR", "Rt"), "W");
}

TEST_F(ManagerDocumentTest, AllEventsKeepsTheResourcesAndTheTable) {
    const int resources = form_.Storage.GetResourceCount();
    const std::vector<std::string> rows = rowNames();
    // An e-mail is queued for one of the events, so that the empty queue checked after the
    // deletion proves something.
    form_.reminders().mailQueue().queue(form_.Storage.GetEvent(0)->ID().ToInt());

    // The same command is run twice: "No" must leave the events and Modified alone, "Yes" must
    // delete the events but keep users and resources.
    asked_.answer(AskButton::No);
    form_.BarLargeButton11Click();
    EXPECT_GT(form_.Storage.GetEventCount(), 0);
    EXPECT_FALSE(form_.edits().modified());

    asked_.answer(AskButton::Yes);
    form_.BarLargeButton11Click();
    EXPECT_EQ(asked_.messages().back().text, "Do you want to delete all events?");
    EXPECT_EQ(form_.Storage.GetEventCount(), 0);
    EXPECT_EQ(form_.Storage.GetResourceCount(), resources);
    EXPECT_EQ(rowNames(), rows);
    EXPECT_TRUE(form_.reminders().mailQueue().rows().empty());
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());

    // The deletion enabled the timer, so it is switched off to make a wrongly started publication
    // visible. No answer is scripted for this third click.
    form_.exchange().CalendarPeredacha->setEnabled(false);
    form_.BarLargeButton11Click();
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled()) << "with no events nothing happens";
}

TEST_F(ManagerDocumentTest, ImportAndTheUsbSaveAsKeepTheFile) {
    const std::string group = file("group.kcf");
    choose(group);
    // Saving under a chosen name makes group.kcf the current file, which the import and the copy
    // below must not change.
    form_.BarButton39Click();
    writeDocumentFile(file("stick.kcf"), {"MGR", "BERT"}, "from the stick");

    choose(file("stick.kcf"));
    form_.importClick();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"MGR", "BERT"}));
    EXPECT_EQ(form_.CurrentFile, group);
    EXPECT_EQ(form_.documentName(), QString::fromStdString("MGR  " + group));
    EXPECT_EQ(pathFileIn(settingsFile()), group);
    EXPECT_EQ(form_.documents().recentCalendars(), QStringList{QString::fromStdString(group)});
    // The imported calendar is now shown under the name of group.kcf, so it counts as unsaved.
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());

    choose(file("copy.kcf"));
    form_.saveCopyClick();
    // BERT came in with the import only, so his section shows that the copy holds the calendar as
    // shown now.
    EXPECT_EQ(CalendarFileReader(file("copy.kcf")).Value("BERT", "SW"), "11");
    EXPECT_EQ(form_.CurrentFile, group);
    EXPECT_EQ(form_.documents().recentCalendars(), QStringList{QString::fromStdString(group)});
    EXPECT_EQ(pathFileIn(settingsFile()), group);
    EXPECT_FALSE(form_.edits().modified());
}

// The list is stored when the window closes, while the document commands
// still live: the window's destruction comes after they are gone.
TEST_F(ManagerDocumentTest, RecentCalendarsComeBackAfterTheManagerClosesAndStartsAgain) {
    const std::string group = file("group.kcf");
    choose(group);
    form_.BarButton39Click();
    const QStringList expected{QString::fromStdString(group)};
    ASSERT_EQ(form_.documents().recentCalendars(), expected);
    form_.show();
    // close() returns true only if the window accepted the close event, so a refused close ends
    // the test here.
    ASSERT_TRUE(form_.close());

    // The first form is closed but not yet destroyed, so the second one has to find the list in
    // what was stored on closing.
    IsolatedManager next;
    next.loadWithoutTimers();
    EXPECT_EQ(next.CurrentFile, group) << "the file of the last run is open again";
    EXPECT_EQ(next.documents().recentCalendars(), expected);
    EXPECT_EQ(next.ribbon().applicationMenu()->extraPaneItems(), expected);
}

// The calendar, the table, the file, the automatic save and Modified stay;
// nothing is published.
TEST_F(ManagerDocumentTest, ACalendarThatCannotBeOpenedChangesAndPublishesNothing) {
    const std::string group = file("group.kcf");
    choose(group);
    form_.BarButton39Click();
    const std::string damaged = file("damaged.kcf");
    QFile garbage(QString::fromStdString(damaged));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Two hundred equal bytes are no calendar file, so reading them must fail with an exception.
    garbage.write(QByteArray(200, 'x'));
    garbage.close();
    const std::string missing = file("typed name.kcf");
    // The order matters: the clicks below address the damaged file as item 0 and the missing one
    // as item 1.
    form_.documents().setRecentCalendars(
        {QString::fromStdString(damaged), QString::fromStdString(missing)});
    const auto events = shownEvents(form_.Storage);
    const std::vector<std::string> rows = rowNames();
    // Switched off by hand, so that a failed command which armed the automatic save again would be
    // noticed.
    form_.autoSaveTimer()->setEnabled(false);

    // The cases run one after another on the same form and are compared with one snapshot, so a
    // change left by one case also fails those after it.
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"Open... of a damaged file", [&] { choose(damaged); form_.BarButton27Click(); }},
        {"Open... of a typed name", [&] { choose(missing); form_.BarButton27Click(); }},
        {"Import... of a damaged file", [&] { choose(damaged); form_.importClick(); }},
        {"a recent damaged file", [&] { form_.ApplicationMenuExtraPaneItemClick(0); }},
    };
    for (const auto& failed : cases) {
        SCOPED_TRACE(failed.what);
        // The exception leaves the click handler and reaches the caller, and the state must
        // already be intact at that point.
        EXPECT_THROW(failed.run(), std::exception);
        EXPECT_EQ(shownEvents(form_.Storage), events);
        EXPECT_EQ(rowNames(), rows);
        EXPECT_EQ(form_.CurrentFile, group);
        EXPECT_FALSE(form_.edits().modified());
        EXPECT_FALSE(form_.autoSaveTimer()->enabled());
        EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled());
    }

    // A recent file deleted since: said, and dropped from the list.
    const qsizetype said = asked_.messages().size();
    form_.ApplicationMenuExtraPaneItemClick(1);
    ASSERT_EQ(asked_.messages().size(), said + 1);
    EXPECT_TRUE(asked_.messages().last().text.contains(QString::fromStdString(missing)));
    // Only the missing file is dropped. The damaged one stays listed although opening it failed
    // above.
    EXPECT_EQ(form_.documents().recentCalendars(), QStringList{QString::fromStdString(damaged)});
    EXPECT_EQ(shownEvents(form_.Storage), events);
    EXPECT_EQ(form_.CurrentFile, group);
}

} // namespace
