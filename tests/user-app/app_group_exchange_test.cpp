// The main window's whole group calendar exchange in one process, with a
// manager's transfer sockets on loopback: the download on the manager's
// notice, the load with the rights, the distribution, the upload after a
// change and the manager's fetch of it.
#include "calendar-store/reminders/reminders.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/transfer/transfer_client.h"
#include "shared-app/transfer/transfer_server.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"
#include "tests/user-app/transfer_test_support.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Serves both as the address the manager listens on and as the sender of the notices, so a
// download aimed at the sender reaches the test's server.
const QHostAddress kManager(QHostAddress::LocalHost);

// The test window with its real download, aimed at the manager's port.
class LoopbackForm : public IsolatedForm {
public:
    // The port has to be known when the form is made, so the manager's server must already be
    // listening.
    explicit LoopbackForm(quint16 managerPort) { transfer().setPorts(managerPort, 0); }

protected:
    // The qualified call skips the override in IsolatedForm and runs the main window's own
    // request.
    void RequestGroupCalendar() override { TForm1::RequestGroupCalendar(); }
};

// Plays both sides in one process: publish() writes the manager's file, hear() hands the form a
// notice, and the form then fetches the file over a real socket. Publishing alone announces
// nothing, so a test decides when the form learns of a new file. Work on the sockets needs the
// event loop, hence the waits after each notice.
class GroupExchangeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(managerFolder_.isValid());
        managerServer_.setFolder(managerFolder_.path());
        // Port 0 lets the system pick a free port; the form made next is given the number that was
        // picked.
        ASSERT_TRUE(managerServer_.listen(0, kManager));
        form_ = std::make_unique<LoopbackForm>(managerServer_.port());
        form_->Schetchik->setEnabled(false);
        // Two of the commands that only a writable personal calendar allows.
        RibbonGroup* file = form_->ribbon().tab("Home")->addGroup("File");
        // The buttons must exist before loaded(). Each name serves as both key and caption, and
        // commandsEnabled() finds the buttons by it.
        for (const char* name : {"BarLargeButton4", "BarButton92"})
            file->addLargeButton(name, name, QIcon());
        form_->loaded();
        // Drops what start-up sent, so a test sees just the broadcasts that it caused.
        form_->broadcasts.clear();
    }

    // The manager publishes its group calendar: WS07 may write, Anna is shown
    // to the users, Ben is hidden from them.
    void publish(const std::string& ownRights = "W") {
        // Each call replaces the manager's file with the same three resources and events. Only the
        // right of WS07 varies, so a changed outcome between two publications comes from that
        // right.
        const std::unique_ptr<TSchedulerStorage> group = MakeProgramStore();
        for (const char* name : {"WS07", "Anna", "Ben"})
            AddNamedResource(*group, name);
        AddEvent(*group, "Review", Variant("WS07"));
        AddEvent(*group, "Anna's visit", Variant("Anna"), 45421.375);
        AddEvent(*group, "Ben's leave", Variant("Ben"), 45422.375);
        WriteCalendarFile(managerFolder_.filePath("kelmoschLAN").toStdString(), *group, 2, true,
                          {{"WS07", ownRights, "11"}, {"Anna", "W", "11"}, {"Ben", "W", "22"}});
    }
    void hear(const char* datagram) { form_->port.deliver(datagram, kManager); }
    void managerAnnounces() {
        hear("MANAGER");
        hear("O!M");
    }
    // The file appearing is not enough, because the socket may still be busy. From the second
    // download on, the old file already meets the first half, so callers add a condition on the
    // new content, such as changed rights or equal bytes.
    bool downloaded() const {
        return QFile::exists("kelmoschLAN") && !form_->transfer().ClientSocket1.isActive();
    }
    // False as soon as one of the two buttons is disabled.
    bool commandsEnabled() const {
        Ribbon& ribbon = form_->ribbon();
        return ribbon.button("BarLargeButton4")->isEnabled() &&
               ribbon.button("BarButton92")->isEnabled();
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    QTemporaryDir managerFolder_;
    TransferServer managerServer_{"kelmoschLAN"};
    std::unique_ptr<LoopbackForm> form_;
};

TEST_F(GroupExchangeTest, TheFirstOMDownloadsDistributesAndAppliesTheOwnRights) {
    publish("W");
    EXPECT_TRUE(form_->Scheduler->ReadOnly());
    EXPECT_FALSE(commandsEnabled());
    // A text is put in first, so the empty panel expected later shows that it was cleared and not
    // just never filled.
    form_->statusPanels().setPanelText(TForm1::kServerStatePanel, "waiting");

    managerAnnounces();
    // Waits for the load as well as the file, since the checks below read the storages.
    ASSERT_TRUE(waitUntil([&] { return downloaded() && form_->groupStorage().GetEventCount() > 0; }));
    EXPECT_EQ(readFile("kelmoschLAN"), readFile(managerFolder_.filePath("kelmoschLAN")));

    EXPECT_EQ(ResourceNames(form_->transitStorage()), (std::vector<std::string>{"WS07", "Anna"}));
    EXPECT_EQ(ResourceNames(form_->groupStorage()), (std::vector<std::string>{"WS07", "Anna"}));
    // Ben's event stays in the group storage although his resource is gone from it. That is why
    // three captions are expected here but two events in the month view below.
    EXPECT_EQ(Captions(form_->groupStorage()),
              (std::vector<std::string>{"Review", "Anna's visit", "Ben's leave"}));
    // The distribution gives the personal calendar the own resource and its event, and nothing of
    // Anna's or Ben's.
    EXPECT_EQ(Captions(form_->Storage), std::vector<std::string>{"Review"});
    EXPECT_EQ(ResourceNames(form_->Storage), std::vector<std::string>{"WS07"});
    EXPECT_EQ(eventsShownInMonth(*form_->groupScheduler(), 45420), 2) << "Ben is not shown";

    EXPECT_TRUE(form_->MyResourceWritable);
    EXPECT_FALSE(form_->Scheduler->ReadOnly());
    EXPECT_TRUE(commandsEnabled());
    EXPECT_EQ(form_->statusPanels().panelText(TForm1::kServerStatePanel), "");

    // Later announcements download nothing more.
    const QDateTime received = QFileInfo("kelmoschLAN").lastModified();
    // The right changes to "R" so that an unwanted second download would show twice: in the file's
    // time and in the lost write permission.
    publish("R");
    managerAnnounces();
    // There is no event to wait for when nothing should happen, so the loop simply runs for a
    // while to give a wrong download its chance.
    runEvents(200);
    EXPECT_EQ(QFileInfo("kelmoschLAN").lastModified(), received);
    EXPECT_TRUE(form_->MyResourceWritable);
}

TEST_F(GroupExchangeTest, ReadRightsInANewPublicationMakeThePersonalCalendarReadOnly) {
    publish("W");
    managerAnnounces();
    ASSERT_TRUE(waitUntil([&] { return downloaded() && form_->MyResourceWritable; }));

    publish("R");
    // This notice starts a download even though the first announcement has been used up, unlike a
    // repeated "MANAGER" and "O!M".
    hear("Zabiraite");
    ASSERT_TRUE(waitUntil([&] { return downloaded() && !form_->MyResourceWritable; }));
    EXPECT_TRUE(form_->Scheduler->ReadOnly());
    EXPECT_FALSE(commandsEnabled());
}

// Shows that an empty right counts like "R": only "W" makes the calendar writable.
TEST_F(GroupExchangeTest, GoingOnlineAppliesTheRightsOfTheLastReceivedCalendar) {
    struct Case {
        std::string rt;
        bool writable;
    } cases[] = {{"W", true}, {"R", false}, {"", false}};
    for (const Case& c : cases) {
        publish(c.rt);
        // QFile::copy() does not overwrite, so the file of the previous case has to go first.
        QFile::remove("kelmoschLAN");
        ASSERT_TRUE(QFile::copy(managerFolder_.filePath("kelmoschLAN"), "kelmoschLAN"));
        // The manager leaves and comes back.
        hear("n!o");
        form_->presence().age();
        // Without this check, write permission left from an earlier case could pass for a result
        // of coming back online.
        ASSERT_FALSE(form_->MyResourceWritable);
        form_->ServerCalendarRequested = true; // no download: the file is there
        managerAnnounces();
        form_->presence().age();
        EXPECT_EQ(form_->Label1->text(), " Online!");
        EXPECT_EQ(form_->MyResourceWritable, c.writable) << c.rt;
        EXPECT_EQ(commandsEnabled(), c.writable) << c.rt;
    }
}

TEST_F(GroupExchangeTest, ADownloadDuringAnEditIsKeptButNotLoaded) {
    publish("W");
    managerAnnounces();
    ASSERT_TRUE(
        waitUntil([&] { return downloaded() && form_->groupStorage().GetEventCount() == 3; }));

    // The new calendar has one event against the three loaded before, so the event count tells
    // whether it was loaded.
    const std::unique_ptr<TSchedulerStorage> changed = MakeProgramStore();
    AddNamedResource(*changed, "WS07");
    AddEvent(*changed, "Moved review", Variant("WS07"));
    WriteCalendarFile(managerFolder_.filePath("kelmoschLAN").toStdString(), *changed, 2, true,
                      {{"WS07", "W", "11"}});
    // The edit must begin before the notice; it is what turns the reload into a pending one.
    form_->exchange().editBegan();
    hear("Zabiraite");
    EXPECT_TRUE(form_->exchange().GroupReloadPending());
    // The bytes are compared because the earlier file is still there and would satisfy
    // downloaded() at once.
    ASSERT_TRUE(waitUntil([&] {
        return downloaded() &&
               readFile("kelmoschLAN") == readFile(managerFolder_.filePath("kelmoschLAN"));
    }));
    // Gives a load that should not happen the time to show itself before the counts are checked.
    runEvents(50);
    EXPECT_EQ(form_->groupStorage().GetEventCount(), 3) << "the edit's end loads it";
    EXPECT_EQ(Captions(form_->Storage), std::vector<std::string>{"Review"});
}

// A received file that cannot be loaded is refused before it takes the place
// of the calendar received before: said on the error output, and the
// calendars stay as they were.
TEST_F(GroupExchangeTest, AReceivedCalendarThatCannotBeLoadedIsRefusedAndTheOldOneKept) {
    publish("W");
    managerAnnounces();
    ASSERT_TRUE(
        waitUntil([&] { return downloaded() && form_->groupStorage().GetEventCount() == 3; }));
    const QByteArray good = readFile("kelmoschLAN");

    writeFile(managerFolder_.filePath("kelmoschLAN"), calendarSized("not a calendar at all"));
    // Capturing starts before the notice, so that nothing written during the transfer is missed.
    testing::internal::CaptureStderr();
    hear("Zabiraite");
    // The request is active as soon as the notice is handled. Checking this first matters, because
    // the wait below would otherwise succeed at once on a download that never began.
    ASSERT_TRUE(form_->transfer().ClientSocket1.isActive());
    ASSERT_TRUE(waitUntil([&] { return !form_->transfer().ClientSocket1.isActive(); }));
    runEvents(50);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("\"kelmoschLAN\" is no calendar that can be loaded"), std::string::npos)
        << errors;
    // Equal bytes show that the refused data did not even partly replace the earlier file.
    EXPECT_EQ(readFile("kelmoschLAN"), good);
    EXPECT_TRUE(asked_.messages().isEmpty());
    EXPECT_EQ(Captions(form_->groupStorage()),
              (std::vector<std::string>{"Review", "Anna's visit", "Ben's leave"}));
    EXPECT_EQ(Captions(form_->Storage), std::vector<std::string>{"Review"});
    EXPECT_TRUE(form_->transitScheduler()->isEnabled());
    EXPECT_TRUE(form_->MyResourceWritable);

    // The next publication comes through.
    publish("R");
    hear("Zabiraite");
    ASSERT_TRUE(waitUntil([&] { return downloaded() && !form_->MyResourceWritable; }));
    EXPECT_EQ(readFile("kelmoschLAN"), readFile(managerFolder_.filePath("kelmoschLAN")));
    EXPECT_TRUE(asked_.messages().isEmpty());
}

TEST_F(GroupExchangeTest, AChangeWhileOnlineIsUploadedAnnouncedAndServedToTheManagerOnly) {
    ASSERT_TRUE(form_->transfer().ServerSocket2.listen(0, QHostAddress::LocalHost));
    const quint16 userPort = form_->transfer().ServerSocket2.port();
    // Stands in for the manager's side: it fetches the user's file into the manager's folder.
    TransferClient fetch("kelmoschLAN2");
    fetch.setFolder(managerFolder_.path());
    // Three states: empty while the transfer runs, true when the file was received, false when it
    // ended without one. Both signals below fill it, so the wait ends on failure too.
    std::optional<bool> fetched;
    QObject::connect(&fetch, &TransferClient::disconnected,
                     [&](bool received) { fetched = received; });
    QObject::connect(&fetch, &TransferClient::failed, [&] { fetched = false; });

    // Before any manager serves, the own calendar goes to no one.
    AddEvent(form_->Storage, "Before", Variant("WS07"));
    form_->UploadOwnCalendar();
    ASSERT_TRUE(fetch.request(QHostAddress::LocalHost, userPort));
    ASSERT_TRUE(waitUntil([&] { return fetched.has_value(); }));
    EXPECT_FALSE(*fetched);
    EXPECT_FALSE(QFile::exists(managerFolder_.filePath("kelmoschLAN2")));

    publish("W");
    managerAnnounces();
    form_->presence().age();
    ASSERT_TRUE(waitUntil([&] { return downloaded() && form_->MyResourceWritable; }));
    // Emptied so that the wait for a broadcast below cannot be met by one sent while going online.
    form_->broadcasts.clear();

    // The edit, and the upload that its end starts while online.
    AddEvent(form_->Storage, "Dentist", Variant("WS07"), 45423.5);
    // Starts the upload timer directly, without a real deletion. The pending mark it may leave has
    // to be gone once the upload has run, which is checked below.
    form_->exchange().deletionBegins(true);
    EXPECT_TRUE(form_->uploadTimer()->enabled());
    EXPECT_EQ(form_->uploadTimer()->interval(), 100);
    ASSERT_TRUE(waitUntil([&] { return !form_->broadcasts.isEmpty(); }));
    EXPECT_EQ(form_->broadcasts, QStringList{"IamIzmen"});
    EXPECT_FALSE(form_->uploadTimer()->enabled()) << "one upload per change";
    EXPECT_FALSE(form_->exchange().RecurringDeletePending());

    const CalendarFileReader upload("kelmoschLAN2");
    EXPECT_EQ(upload.ResourceSections(), std::vector<std::string>{"WS07"});
    // "Before", added ahead of the download, is missing: loading the group calendar replaced the
    // personal events, and "Dentist" came after that.
    EXPECT_EQ(Captions(*upload.LoadEvents(LoadFallback::WithoutSyncIDField)),
              (std::vector<std::string>{"Review", "Dentist"}));

    // The false from the first attempt would otherwise end the next wait immediately.
    fetched.reset();
    ASSERT_TRUE(fetch.request(QHostAddress::LocalHost, userPort));
    ASSERT_TRUE(waitUntil([&] { return fetched.has_value(); }));
    EXPECT_TRUE(*fetched);
    EXPECT_EQ(readFile(managerFolder_.filePath("kelmoschLAN2")), readFile("kelmoschLAN2"));
}

// Closing the window must also send the notice "n!o", the one with which the manager's leaving is
// played above.
TEST_F(GroupExchangeTest, LeavingTheNetworkClosesBothSockets) {
    ASSERT_TRUE(form_->transfer().ServerSocket2.listen(0, QHostAddress::LocalHost));
    EXPECT_TRUE(form_->close());
    EXPECT_FALSE(form_->transfer().ServerSocket2.isListening());
    EXPECT_TRUE(form_->broadcasts.contains("n!o"));
}

// An ask service whose error box stays open while the program goes on: the
// reload that failed fails again, as the next download would at 20 a second.
class OpenErrorBox : public ScriptedAskService {
public:
    std::function<void()> whileOpen;
    int depth = 0;
    int deepest = 0;

    // The callback runs after the message is recorded but before depth falls, so whatever it
    // triggers happens while this box counts as open. A box opened from inside would raise deepest
    // to 2. The limit of 3 ends the recursion if boxes do nest, so the test fails instead of
    // running without end.
    AskButton message(const AskMessage& message) override {
        ++depth;
        deepest = std::max(deepest, depth);
        const AskButton answer = ScriptedAskService::message(message);
        if (whileOpen && depth < 3)
            whileOpen();
        --depth;
        return answer;
    }
};

TEST(ReloadErrors, AFailureWhileItsErrorBoxIsOpenGoesToTheStatusBarNotIntoASecondBox) {
    ProgramFolder folder;
    OpenErrorBox asked;
    IsolatedForm form;
    form.Schetchik->setEnabled(false);
    form.loaded();
    writeFile("kelmoschLAN", "not a calendar at all");
    // Repeats the failing reload from within the box. The exchange is told directly that a
    // download ended, so no socket is involved.
    asked.whileOpen = [&] { form.exchange().downloadEnded(true); };

    testing::internal::CaptureStderr();
    form.exchange().downloadEnded(true);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(asked.deepest, 1) << "no box inside the box";
    ASSERT_EQ(asked.messages().size(), 1);
    EXPECT_EQ(asked.messages().first().icon, AskIcon::Error);
    const QString note = form.statusPanels().panelText(TForm1::kNotePanel);
    EXPECT_TRUE(note.startsWith("The group calendar cannot be loaded: ")) << note.toStdString();
    // The first and the last position of the text differ only if it occurs at least twice, once
    // for each failure.
    EXPECT_NE(errors.find(asked.messages().first().text.toStdString()),
              errors.rfind(asked.messages().first().text.toStdString()))
        << "both failures on standard error\n"
        << errors;

    // With the callback removed, this failure stands alone. The total of two messages is one from
    // before and one new, so the status bar is used just while a box is open.
    asked.whileOpen = nullptr;
    form.exchange().downloadEnded(true);
    EXPECT_EQ(asked.messages().size(), 2) << "a failure after the box closed has a box again";
}

TEST(MainWindowReminders, OnlyThePersonalCalendarReminds) {
    ProgramFolder folder;
    IsolatedForm form;
    EXPECT_TRUE(form.Storage.Reminders().Active());
    // Both other storages hold events of the same calendar, and active reminders there could
    // announce an event a second time.
    for (const TSchedulerStorage* store : {&form.groupStorage(), &form.transitStorage()}) {
        EXPECT_FALSE(store->Reminders().Active());
        EXPECT_FALSE(store->Reminders().UseReminderWindow());
    }
}

} // namespace
