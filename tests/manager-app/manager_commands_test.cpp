// The manager's own "Rename..." and "Events Older Than...", and its My
// Resource window, which checks a new name against the resources table.
#include "calendar-store/core/event.h"
#include "dialogs/form4_my_resource.h"
#include "dialogs/form6_work_range.h"
#include "dialogs/form9_deleting_old_events.h"
#include "dialogs/network_setup.h"
#include "platform/app/shell_open.h"
#include "platform/files/profile_file.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/status_bar.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/shared-app/refused_mail.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Runs the manager's commands through their dialogs: each test hands the ask service a function
// that fills in the next window and clicks its buttons, then calls the command and checks what it
// left behind. The same change has to reach several places, namely the rights table, the storage,
// the peers, the settings file and the broadcasts, and the tests compare them one by one. The
// setup registers ANNA beside the manager and then clears broadcasts and the modified mark, but
// leaves the publication timer as registration set it.
class ManagerCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        form_.hear("ANNA", "10.213.0.2");
        form_.broadcasts.clear();
        form_.edits().setModified(false);
    }
    // Adds one event that lasts 0.1 of a day, by default from 46000.5 to 46000.6. Several
    // resources make one shared event, not one event each: "Lunch" for MGR and ANNA is later
    // listed once, as "Lunch@Boss+ANNA".
    void addEvent(const std::string& caption, const std::vector<std::string>& resources,
                  double finish = 46000.6) {
        TSchedulerEvent* event = form_.Storage.createEvent();
        event->SetCaption(caption);
        event->SetStart(finish - 0.1);
        event->SetFinish(finish);
        for (const std::string& resource : resources)
            event->ShareWithResource(Variant(resource));
        event->Post();
    }
    // The My Resource window: the name typed and saved; the messages it showed.
    QStringList renameTo(const QString& name) {
        QStringList shown;
        // The ask service keeps the messages of earlier calls. Counting from here, a second rename
        // in the same test returns only its own: after one refusal it starts at index 1.
        const qsizetype before = asked_.messages().size();
        asked_.drive([&](QDialog& dialog) {
            auto& window = dynamic_cast<TForm4&>(dialog);
            window.TextEdit1->setText(name);
            // Setting the text in code is not typing, so the handler for typing is called
            // explicitly before the save.
            window.TextEdit1Editing();
            window.btnSave2->click();
            // Collected while the window is still open, so the list holds what the save click
            // showed and nothing that the command says after the window has closed.
            for (qsizetype index = before; index < asked_.messages().size(); ++index)
                shown << asked_.messages().at(index).text;
            // After a refused name this closes the window as Cancel does; the new name was not
            // taken.
            return int(QDialog::Rejected);
        });
        // The window must run inside this call, because the function given to it refers to local
        // variables.
        form_.renameClick();
        return shown;
    }

    ProgramFolder folder_;
    DrivingAskService asked_;
    IsolatedManager form_;
};

TEST_F(ManagerCommandsTest, RenameMovesTheOwnRowWhereverItStandsAndComesBackAsTheManager) {
    // A file whose resources were reordered: the own row is not the first.
    form_.rights().clear();
    // Only the table is reordered; the storage still lists MGR before ANNA. An index taken from
    // one would hit the wrong entry in the other.
    form_.rights().appendRow({"ANNA", "Read", "No"});
    form_.rights().appendRow({"MGR", "Write", "Yes"});
    addEvent("Review", {"MGR"});
    addEvent("Lunch", {"MGR", "ANNA"});
    addEvent("Anna's visit", {"ANNA"});
    AddWeeklySeries(form_.Storage, Variant("MGR"), "Standup");
    // The manager's own peer goes behind ANNA's, at index 1, where the renamed entry is looked up
    // below.
    form_.presence().peers().rows().push_back({"MGR", "10.213.0.1", 0, true, false});

    EXPECT_EQ(renameTo("anna"), QStringList{"An resource with that name already exists. Please "
                                            "try a different name."})
        << "a user's row, whatever the case";
    EXPECT_EQ(form_.MyName, "MGR");
    // The order has a reason: the first text takes the address off the receivers' lists, the name
    // enters it again, and the last one marks that entry as a manager, which needs the entry to
    // exist.
    EXPECT_EQ(form_.broadcasts, (QStringList{"n!o", "MGR", "O!M"}))
        << "the unchanged name announced again, as after Cancel";

    form_.broadcasts.clear();
    EXPECT_TRUE(renameTo("Boss").isEmpty());
    EXPECT_EQ(form_.MyName, "Boss");
    EXPECT_EQ(ProfileFile("kelmoManagerV.ini").readString("MyName", "is", ""), "Boss");
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"ANNA,Read,No", "Boss,Write,Yes"}));
    // The table keeps ANNA first and the storage keeps the manager first: the rename changes the
    // name in place in both and moves nothing.
    EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"Boss", "ANNA"}));
    const std::vector<std::string> events = eventsOf(form_.Storage);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Standup@Boss"), 2)
        << "the series and its moved occurrence";
    EXPECT_NE(std::find(events.begin(), events.end(), "Lunch@Boss+ANNA"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Anna's visit@ANNA"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Review@Boss"), events.end());
    EXPECT_EQ(form_.presence().peers().at(1).name, "Boss");
    EXPECT_EQ(form_.broadcasts, (QStringList{"n!o", "Boss", "O!M"}));
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled()) << "published 100 ms later";
}

TEST_F(ManagerCommandsTest, RenameWithoutServingAnnouncesNothing) {
    form_.RadioGroup1->setItemIndex(1);
    // Cleared after the change of role, so that anything announced by the change itself is not
    // taken for an effect of the rename.
    form_.broadcasts.clear();
    EXPECT_TRUE(renameTo("Boss").isEmpty());
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"Boss,Write,Yes", "ANNA,Write,Yes"}));
    EXPECT_TRUE(form_.broadcasts.isEmpty());
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled());
}

// An e-mail result that arrives while the window is open waits for its end.
TEST_F(ManagerCommandsTest, EventsOlderThanAnnouncesDeletesWithoutRefusalAndPublishes) {
    // This text says that no changes can be made. The deletion and the empty list of messages
    // below show that the manager's command is not held up by it.
    form_.statusPanels().setPanelText(
        MainWindowShell::kServerStatePanel,
        "If the KelmoServer is offline, you can view the KelmoCalendar, but not make changes.");
    // With days counted from 30 December 1899, 1 January 2025 is day 45658. The first event ends
    // at 45000.5 and is deleted, the second ends at 46000.5 and stays.
    addEvent("Old review", {"MGR"}, 45000.5);
    addEvent("Later", {"ANNA"}, 46000.5);
    TSchedulerEvent* later = form_.Storage.GetEvent(1);
    refuseMailOf(*later);
    // The id is kept because the event is looked up by it again after the deletion.
    const int laterId = queueId(*later);
    asked_.drive([&](QDialog& dialog) {
        EXPECT_TRUE(form_.exchange().EventEditing()) << "no registration meanwhile";
        EXPECT_EQ(form_.broadcasts, QStringList{"VsemZakr"});
        sendMailOf(form_, laterId);
        // The result is parked as one entry while the window is open. Once the command has
        // returned the list is empty and the event carries the status.
        EXPECT_EQ(form_.mail().TreeListInfoMemo().size(), 1u);
        auto& window = dynamic_cast<TForm9&>(dialog);
        window.DateEdit1->setDate(QDate(2025, 1, 1));
        window.BtnDefault->click();
        return int(QDialog::Rejected);
    });
    form_.eventsOlderThanClick();
    EXPECT_TRUE(asked_.messages().isEmpty());
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Later@ANNA"});
    EXPECT_FALSE(form_.exchange().EventEditing());
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());
    EXPECT_TRUE(form_.mail().TreeListInfoMemo().empty());
    EXPECT_EQ(mailStatusOf(form_.Storage, laterId), "n") << "applied when the window closed";
}

TEST_F(ManagerCommandsTest, TheSharedCommandsUseTheManagersSettingsFileAndName) {
    asked_.drive([](QDialog& dialog) {
        auto& window = dynamic_cast<TForm6&>(dialog);
        // Index 6 is Saturday, and the same number is the bit in the work days: 1 << 6 is 64,
        // which the mask below isolates from the other days.
        window.days[6]->click();
        window.btnSave2->click();
        return int(QDialog::Rejected);
    });
    form_.BarButton90Click(); // "Work Range"
    EXPECT_EQ(ProfileFile("kelmoManagerV.ini").readString("WorkRange", "Saturday", ""), "Yes");
    EXPECT_EQ(form_.Scheduler->ViewOptions().workDays & (1 << 6), 1 << 6);

    // A fixed pair of adapters replaces those of the computer, so the outcome does not depend on
    // where the test runs. It must be in place before the window opens.
    form_.IPInfo1.adapters = [] {
        return QList<NetworkAdapter>{testAdapter(1, "127.0.0.77"), testAdapter(2, "127.0.0.78")};
    };
    asked_.drive([](QDialog& dialog) {
        auto& window = dynamic_cast<TNetworkSetup&>(dialog);
        // Rows count from zero, so row 1 is the second adapter, whose number 2 appears in the
        // label.
        window.lbNIC->setCurrentRow(1);
        window.btnSave2->click();
        return int(QDialog::Rejected);
    });
    // The form has to be visible first, otherwise the check that the command closed it would pass
    // without proving anything.
    form_.show();
    form_.BarLargeButton31Click();
    EXPECT_EQ(form_.AdapterLabel->text(), "2");
    EXPECT_EQ(form_.broadcasts, QStringList{"n!o"}) << "once, the close adds none";
    ASSERT_FALSE(asked_.messages().isEmpty());
    EXPECT_EQ(asked_.messages().last().text, "Please reload the KelmoManager!!");
    EXPECT_FALSE(form_.isVisible());
}

// The manager's help is the same guide, opened at its own page; without the
// guide the message names the manager's help file.
TEST_F(ManagerCommandsTest, HelpOpensTheGuidesPageAboutTheManager) {
    QList<QUrl> opened;
    // Addresses are recorded instead of being opened on the desktop. The recorder refers to the
    // local list, so the previous opener is put back before the list goes away.
    const ShellOpener previous = setShellOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // No guide exists yet, so this click only shows the message. The single address expected at
    // the end confirms that it opened nothing.
    form_.ribbon().button("BarLargeButton9")->click();
    ASSERT_FALSE(asked_.messages().isEmpty());
    EXPECT_EQ(asked_.messages().last().text, "The help file HelpKelmoLANm.chm was not found in " +
                                                 QDir::toNativeSeparators(QDir::currentPath()) +
                                                 ".");
    ASSERT_TRUE(QDir().mkdir("help"));
    // Empty files are enough for the command to find the guide. The start page exists as well, so
    // opening that one instead of the manager's page would be noticed.
    for (const char* page : {"help/index.html", "help/manager-window.html"}) {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    form_.ribbon().button("BarLargeButton9")->click();
    setShellOpener(previous);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(
                          QDir::current().absoluteFilePath("help/manager-window.html"))});
}

} // namespace
