// The user program's calendar documents: the commands of the group "File",
// the recent calendars and the close question, on the personal calendar with
// a weekly series whose exceptions must survive every save and load.
#include "platform/app/scripted_ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/widgets/application_menu.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/presence/presence.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "shared-app/reminders/reminder_mail_queue.h"
#include "tests/shared-app/calendar_files.h"
#include "tests/shared-app/document_test_support.h"
#include "tests/user-app/isolated_form.h"

#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Runs the File commands on a real form, with the user's answers and file choices queued in
// advance, and compares the events, the current file, the document name, the recent calendars and
// the Modified flag before and after. Answers have to be queued before the command that asks for
// them. Files go into the fixture's folder, and a later form built while that folder exists shows
// what a restart would bring back. The upload timer serves as the sign that a changed calendar is
// to go to the manager.
const QHostAddress kManager("10.213.0.2");

// Each test starts with a writable personal calendar that holds a weekly series with exceptions,
// has no file yet and counts as unmodified.
class DocumentCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        form_.Schetchik->setEnabled(false);
        form_.loaded();
        form_.MyResourceWritable = true;
        addSeriesWithExceptions(form_.Storage, "WS07");
        // Adding the series is preparation and not an edit by the user. Without this, commands
        // would ask the save question in tests that have no answer queued.
        form_.edits().setModified(false);
    }
    // Delivers two messages from the manager's address and lets the presence age once, after which
    // the form must count as online. The upload timer is then switched off, so a test that finds
    // it on later knows that its own command did it.
    void goOnline() {
        form_.port.deliver("MANAGER", kManager);
        form_.port.deliver("O!M", kManager);
        form_.presence().age();
        ASSERT_TRUE(form_.Online());
        form_.uploadTimer()->setEnabled(false);
    }
    std::string file(const char* name) const {
        return folder_.path().toStdString() + "/" + name;
    }
    QString settingsFile() const { return folder_.path() + "/kelmoUserV.ini"; }
    // A file whose sections promise events that its stream does not hold.
    std::string damagedFile() const {
        const std::string damaged = file("damaged.kcf");
        QFile garbage(QString::fromStdString(damaged));
        EXPECT_TRUE(garbage.open(QIODevice::WriteOnly));
        // The file is closed when garbage goes out of scope, so the bytes are written by the time
        // the caller uses the name.
        garbage.write(QByteArray(200, 'x') + "\r\n[EventPresence]\r\nEvents=Yes\r\n");
        return damaged;
    }
    QStringList recent() const { return form_.documents().recentCalendars(); }
    void saveAs(const std::string& target) {
        // The choice is queued first because the command asks for it while it runs.
        asked_.chooseFile(QString::fromStdString(target));
        form_.BarButton39Click();
    }
    // An e-mail waits in the queue for the first event of the calendar.
    void queueMail() {
        // The queue holds event IDs and not events. Another calendar may use the same ID for a
        // different event, which is why New and Open are expected to empty the queue.
        const int id = form_.Storage.GetEvent(0)->ID().ToInt();
        form_.reminders().mailQueue().queue(id);
    }
    std::vector<int> queuedMails() { return form_.reminders().mailQueue().rows(); }

    // Declared in this order, the folder and the scripted answers exist before the form is built
    // and remain until it is gone.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
};

TEST_F(DocumentCommandsTest, SaveReplacesTheWholeFileAndOpenBringsTheSeriesBack) {
    const std::string mine = file("mine.kcf");
    // The file already exists with a second resource and a stale event. Save has to replace it,
    // and a section left over would show up in ResourceSections() below.
    writeDocumentFile(mine, {"WS07", "Old Name"}, "stale");
    // Taken before the save, so that the reopened file can be compared with what was in memory,
    // exceptions of the series included.
    const auto saved = shownEvents(form_.Storage);
    form_.CurrentFile = mine;
    form_.edits().setModified(true);

    form_.BarButton29Click();

    EXPECT_EQ(CalendarFileReader(mine).ResourceSections(), std::vector<std::string>{"WS07"});
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_EQ(form_.documentName(), QString::fromStdString("WS07  " + mine));
    EXPECT_EQ(pathFileIn(settingsFile()), mine);
    EXPECT_EQ(recent(), QStringList{QString::fromStdString(mine)});

    goOnline();
    queueMail();
    writeDocumentFile(file("other.kcf"), {"WS07"}, "other's");
    asked_.chooseFile(QString::fromStdString(file("other.kcf")));
    form_.BarButton27Click();
    // After opening, the form works on the chosen file; a later Save would go there and no longer
    // to the first one.
    EXPECT_EQ(form_.CurrentFile, file("other.kcf"));
    EXPECT_TRUE(queuedMails().empty()) << "a mail must not go to the event taking its ID";
    EXPECT_TRUE(form_.uploadTimer()->enabled()) << "the opened calendar goes up";
    EXPECT_FALSE(form_.edits().modified());

    asked_.chooseFile(QString::fromStdString(mine));
    form_.BarButton27Click();
    EXPECT_EQ(shownEvents(form_.Storage), saved);
    EXPECT_EQ(form_.Storage.GetResourceCount(), 1);
    // Opening the first file again moves its entry to the front instead of adding a second one.
    EXPECT_EQ(recent(), (QStringList{QString::fromStdString(mine),
                                     QString::fromStdString(file("other.kcf"))}));
}

TEST_F(DocumentCommandsTest, RecentCalendarsHoldEachPathOnceNewestFirstWithItsLetterCase) {
    // The list goes from a to b, a, then A, b, a, and the last save moves a to the front: a, A, b.
    // Paths that differ only in letter case are different files and keep separate entries.
    for (const char* name : {"a.kcf", "b.kcf", "A.kcf", "a.kcf"})
        saveAs(file(name));

    const QStringList expected{QString::fromStdString(file("a.kcf")),
                               QString::fromStdString(file("A.kcf")),
                               QString::fromStdString(file("b.kcf"))};
    EXPECT_EQ(recent(), expected);
    EXPECT_EQ(form_.ribbon().applicationMenu()->extraPaneItems(), expected);
    EXPECT_EQ(form_.CurrentFile, file("a.kcf"));

    // The property store keeps them from one run to the next.
    form_.propertiesStore().store();
    IsolatedForm next;
    next.Schetchik->setEnabled(false);
    next.loaded();
    EXPECT_EQ(next.documents().recentCalendars(), expected);
}

// The list is stored when the window closes, while the document commands
// still live: the window's destruction comes after they are gone.
TEST_F(DocumentCommandsTest, RecentCalendarsComeBackAfterTheProgramClosesAndStartsAgain) {
    saveAs(file("mine.kcf"));
    const QStringList expected{QString::fromStdString(file("mine.kcf"))};
    ASSERT_EQ(recent(), expected);
    form_.show();
    // The save has just cleared Modified, so the window closes without a question and close()
    // returns true.
    ASSERT_TRUE(form_.close());

    auto next = std::make_unique<IsolatedForm>();
    next->Schetchik->setEnabled(false);
    next->loaded();
    EXPECT_EQ(next->documents().recentCalendars(), expected);
    EXPECT_EQ(next->ribbon().applicationMenu()->extraPaneItems(), expected);
    // A second run that opens nothing keeps the list for the third.
    next->show();
    ASSERT_TRUE(next->close());
    // The third form is built before the assignment destroys the second, and loaded() runs after
    // both.
    next = std::make_unique<IsolatedForm>();
    next->loaded();
    EXPECT_EQ(next->documents().recentCalendars(), expected);
}

TEST_F(DocumentCommandsTest, ARecentCalendarOpensOnlyWhileThePersonalCalendarIsWritable) {
    writeDocumentFile(file("other.kcf"), {"WS07"}, "other's");
    // Puts the entry in the list without opening the file, so the current file is still empty when
    // the first click is refused.
    form_.documents().setRecentCalendars({QString::fromStdString(file("other.kcf"))});
    form_.edits().setModified(true);

    form_.MyResourceWritable = false;
    form_.ApplicationMenuExtraPaneItemClick(0);
    EXPECT_TRUE(asked_.messages().isEmpty()) << "not even the save question";
    EXPECT_TRUE(form_.CurrentFile.empty());

    form_.MyResourceWritable = true;
    // Modified is still true, so this click does ask the save question; No lets the other calendar
    // open without saving.
    asked_.answer(AskButton::No);
    // Goes through the menu this time, which also checks that the menu's click is connected to the
    // command.
    form_.ribbon().applicationMenu()->clickExtraPaneItem(0);
    EXPECT_EQ(form_.CurrentFile, file("other.kcf"));
    EXPECT_EQ(form_.documentName(), QString::fromStdString("WS07  " + file("other.kcf")));
    EXPECT_EQ(form_.documents().recentCalendars().size(), 1) << "the list keeps its order";
}

TEST_F(DocumentCommandsTest, CancellingTheSaveDialogOfTheSaveQuestionEndsOpen) {
    const auto before = shownEvents(form_.Storage);
    form_.edits().setModified(true);
    asked_.answer(AskButton::Yes);
    // The calendar has no file yet, so answering Yes leads to a save dialog. No choice in it
    // stands for Cancel.
    asked_.chooseFile(std::nullopt);

    // The cancelled save ends the whole command with an exception, so the steps of Open that would
    // replace the calendar are not reached.
    EXPECT_THROW(form_.BarButton27Click(), SilentAbort);

    EXPECT_EQ(asked_.fileDialogs().size(), 1) << "no open dialog after the cancelled save";
    EXPECT_EQ(shownEvents(form_.Storage), before);
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.CurrentFile.empty());
}

TEST_F(DocumentCommandsTest, ImportAndTheUsbSaveAsKeepTheDocumentAndItsFile) {
    const std::string mine = file("mine.kcf");
    saveAs(mine);
    writeDocumentFile(file("stick.kcf"), {"WS07"}, "from the stick");
    goOnline();

    asked_.chooseFile(QString::fromStdString(file("stick.kcf")));
    form_.BarButton105Click();
    const auto imported = shownEvents(form_.Storage);
    const std::vector<std::string> names = captions(form_.Storage);
    // Makes sure that the import brought its event in; otherwise the comparisons with imported
    // further down would prove little.
    ASSERT_NE(std::find(names.begin(), names.end(), "from the stick"), names.end());
    EXPECT_EQ(form_.CurrentFile, mine);
    EXPECT_EQ(form_.documentName(), QString::fromStdString("WS07  " + mine));
    EXPECT_EQ(recent(), QStringList{QString::fromStdString(mine)});
    // An import leaves Modified off although the events now differ from those in the current file.
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_TRUE(form_.uploadTimer()->enabled());

    form_.edits().setModified(true);
    asked_.chooseFile(QString::fromStdString(file("copy.kcf")));
    form_.BarButton106Click();
    // The copy is written and Modified is cleared, but the current file, the name, the recent
    // calendars and the stored path still belong to the first file.
    EXPECT_EQ(CalendarFileReader(file("copy.kcf")).ResourceSections(),
              std::vector<std::string>{"WS07"});
    EXPECT_EQ(form_.CurrentFile, mine);
    EXPECT_EQ(form_.documentName(), QString::fromStdString("WS07  " + mine));
    EXPECT_EQ(recent(), QStringList{QString::fromStdString(mine)});
    EXPECT_EQ(pathFileIn(settingsFile()), mine);
    EXPECT_FALSE(form_.edits().modified());

    // Modified is already off here, and Save must write all the same. The file still holds the
    // calendar from before the import, so skipping the save would bring the old events back at the
    // last comparison.
    form_.BarButton29Click();
    asked_.chooseFile(QString::fromStdString(file("copy.kcf")));
    form_.BarButton27Click();
    EXPECT_EQ(shownEvents(form_.Storage), imported);
    asked_.chooseFile(QString::fromStdString(mine));
    form_.BarButton27Click();
    EXPECT_EQ(shownEvents(form_.Storage), imported) << "the next Save wrote the import";
}

TEST_F(DocumentCommandsTest, NewEmptiesTheCalendarDownToTheOwnResource) {
    const std::string mine = file("mine.kcf");
    saveAs(mine);
    goOnline();
    queueMail();
    form_.edits().setModified(true);
    asked_.answer(AskButton::Yes); // "Are you sure?"
    asked_.answer(AskButton::No);  // the save question

    form_.BarButton41Click();

    // The first message is the question whether the user is sure, so the save question is at index
    // 1. It names the file because the calendar has one.
    EXPECT_EQ(asked_.messages()[1].text, QString::fromStdString("Save changes to " + mine + " ?"));
    EXPECT_EQ(form_.Storage.GetEventCount(), 0);
    // Asserted rather than expected, since the next line reads the resource at index 0.
    ASSERT_EQ(form_.Storage.GetResourceCount(), 1);
    EXPECT_EQ(form_.Storage.GetResourceName(0), "WS07");
    EXPECT_TRUE(form_.CurrentFile.empty());
    EXPECT_EQ(form_.documentName(), "WS07");
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_TRUE(queuedMails().empty());
    EXPECT_TRUE(form_.uploadTimer()->enabled());
}

TEST_F(DocumentCommandsTest, AFailedSaveKeepsTheFileAndTheDocument) {
    const std::string mine = file("mine.kcf");
    saveAs(mine);
    const QByteArray bytes = bytesOf(mine);
    // Write permission is taken from everyone, so all three ways of saving below meet a file that
    // refuses them.
    std::filesystem::permissions(mine, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // The calendar now differs from its file, so a save that got through, even in part, would
    // change the bytes compared below.
    form_.Storage.GetEvent(0)->Delete();
    form_.edits().setModified(true);

    EXPECT_THROW(form_.BarButton29Click(), std::exception);
    EXPECT_THROW(saveAs(mine), std::exception);
    EXPECT_THROW(form_.SaveCalendarFile(), std::exception);

    EXPECT_EQ(bytesOf(mine), bytes);
    // The edit is still unsaved, and Modified has to say so, or closing would lose it without a
    // question.
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_EQ(recent(), QStringList{QString::fromStdString(mine)});
}

// The calendar, its file and name, the recent calendars and Modified stay;
// nothing goes to the manager.
TEST_F(DocumentCommandsTest, ACalendarThatCannotBeOpenedChangesAndSendsNothing) {
    const std::string mine = file("mine.kcf");
    saveAs(mine);
    const std::string damaged = damagedFile();
    const std::string missing = file("typed name.kcf");
    // The damaged file is at index 0, the entry that the last case clicks.
    form_.documents().setRecentCalendars(
        {QString::fromStdString(damaged), QString::fromStdString(missing)});
    // Being online matters here: offline, a timer that stays off would not show that the failed
    // command held back the upload.
    goOnline();
    form_.edits().setModified(true);
    const auto before = shownEvents(form_.Storage);
    const QStringList recentBefore = recent();

    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"Open... of a damaged file", [&] {
             asked_.chooseFile(QString::fromStdString(damaged));
             form_.BarButton27Click();
         }},
        {"Open... of a typed name", [&] {
             asked_.chooseFile(QString::fromStdString(missing));
             form_.BarButton27Click();
         }},
        {"Import... of a damaged file", [&] {
             asked_.chooseFile(QString::fromStdString(damaged));
             form_.BarButton105Click();
         }},
        {"Import... of a typed name", [&] {
             asked_.chooseFile(QString::fromStdString(missing));
             form_.BarButton105Click();
         }},
        {"a recent damaged file", [&] { form_.ApplicationMenuExtraPaneItemClick(0); }},
    };
    for (const auto& failed : cases) {
        SCOPED_TRACE(failed.what);
        // Needed on every pass, because a failed open leaves Modified on and the next command has
        // the same reason to ask.
        asked_.answer(AskButton::No); // the save question
        try {
            failed.run();
            // Reached only if the command did not throw, which is a failure in each of these
            // cases.
            ADD_FAILURE() << "the calendar opened";
        } catch (const std::exception& error) {
            const std::string text = error.what();
            // A damaged file may be reported in any words that contain its path; for a missing one
            // the whole message is fixed.
            EXPECT_TRUE(text.find(damaged) != std::string::npos ||
                        text == "Cannot open file " + missing)
                << text << ": the message names the file";
        }
        EXPECT_EQ(shownEvents(form_.Storage), before);
        EXPECT_EQ(form_.CurrentFile, mine);
        EXPECT_EQ(form_.documentName(), QString::fromStdString("WS07  " + mine));
        EXPECT_EQ(recent(), recentBefore);
        EXPECT_TRUE(form_.edits().modified());
        EXPECT_FALSE(form_.uploadTimer()->enabled());
    }
}

// A recent calendar whose file was deleted would fail at every click: the user
// is told, the entry leaves the list, and nothing else changes (not even the
// save question is asked). A damaged file stays for another try.
TEST_F(DocumentCommandsTest, ARecentCalendarWhoseFileIsGoneLeavesTheListAfterSayingSo) {
    const std::string mine = file("mine.kcf");
    saveAs(mine);
    const std::string damaged = damagedFile();
    const QString gone = QString::fromStdString(file("gone.kcf"));
    const QString other = QString::fromStdString(file("other.kcf"));
    writeDocumentFile(other.toStdString(), {"WS07"}, "other's");
    form_.documents().setRecentCalendars({QString::fromStdString(damaged), gone, other});
    goOnline();
    form_.edits().setModified(true);
    const auto before = shownEvents(form_.Storage);

    // Index 1 is the missing file, between two entries that must keep their places.
    form_.ribbon().applicationMenu()->clickExtraPaneItem(1);
    // A single message means the warning alone, without the save question, although Modified is
    // on. The assertion also guards the calls of front() that follow.
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages().front().text,
              "The calendar file " + gone +
                  " no longer exists. It is removed from the recent calendars.");
    EXPECT_EQ(asked_.messages().front().icon, AskIcon::Warning);
    const QStringList left{QString::fromStdString(damaged), other};
    EXPECT_EQ(recent(), left);
    EXPECT_EQ(form_.ribbon().applicationMenu()->extraPaneItems(), left);
    EXPECT_EQ(shownEvents(form_.Storage), before);
    EXPECT_EQ(form_.CurrentFile, mine);
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_FALSE(form_.uploadTimer()->enabled());

    asked_.answer(AskButton::No); // the save question
    try {
        // The damaged file is still at index 0 after the removal, so this click reaches it.
        form_.ApplicationMenuExtraPaneItemClick(0);
        ADD_FAILURE() << "a damaged file opened";
    } catch (const std::exception& error) {
        const std::string text = error.what();
        // Looking backwards from position 0 finds the text only at the very start, so this checks
        // the beginning and leaves the reason after the colon open.
        EXPECT_EQ(text.rfind("Cannot read the calendar file " + damaged + ": ", 0), 0u) << text;
    }
    EXPECT_EQ(recent(), left) << "a damaged file may be restored and tried again";

    // The list is stored without the entry.
    form_.propertiesStore().store();
    IsolatedForm next;
    next.Schetchik->setEnabled(false);
    next.loaded();
    EXPECT_EQ(next.documents().recentCalendars(), left);
}

TEST_F(DocumentCommandsTest, YesInTheCloseQuestionSaves) {
    const std::string mine = file("mine.kcf");
    // The file does not exist yet. With a current file set, Yes can save without a dialog, and the
    // check below finds the file newly written.
    form_.CurrentFile = mine;
    form_.edits().setModified(true);
    asked_.answer(AskButton::Yes);

    form_.close();

    EXPECT_EQ(asked_.messages().front().text,
              QString::fromStdString("Save changes to " + mine + " before quitting?"));
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(mine)));
    // Queued for the second form's Open, which takes the file just written when the first window
    // closed.
    asked_.chooseFile(QString::fromStdString(mine));
    IsolatedForm reopened;
    reopened.Schetchik->setEnabled(false);
    reopened.loaded();
    // Set again for the second form, since opening another calendar needs a writable personal
    // calendar and the first form's flag does not carry over.
    reopened.MyResourceWritable = true;
    reopened.BarButton27Click();
    EXPECT_EQ(shownEvents(reopened.Storage), shownEvents(form_.Storage));
}

} // namespace
