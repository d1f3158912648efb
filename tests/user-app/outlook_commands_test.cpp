// The Outlook commands of the user program: on Linux each one says that
// Outlook is not found, under its own title; with an Outlook folder (in
// memory) an import uploads the calendar only while online, a
// synchronization marks it modified, and a store that cannot be exchanged
// is left alone without a word.
#include "platform/app/application.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/outlook/outlook_commands.h"
#include "shared-app/outlook/outlook_host.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/support/memory_outlook.h"
#include "tests/user-app/isolated_form.h"
#include "user-app/outlook/personal_outlook_host.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QString kNotFound = "Sorry! Microsoft Outlook not found!";

// Times are day counts with the hour as a fraction: .5 is noon, and 1.0 / 24 adds one hour, so the
// appointment runs from 12:00 to 13:00.
Appointment appointment(const char* subject) {
    Appointment item;
    item.subject = subject;
    item.start = 45430.5;
    item.finish = 45430.5 + 1.0 / 24;
    return item;
}

class OutlookCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        form_.Schetchik->setEnabled(false);
        form_.loaded();
    }
    // The serving manager is heard; the upload it may have started is stopped.
    void goOnline() {
        // Both datagrams come from the same address, and age() is run before the form is expected
        // to be online. The timer is stopped last, so if a test later finds it running, the
        // command under test has started it.
        for (const char* datagram : {"MANAGER", "O!M"})
            form_.port.deliver(datagram, QHostAddress("10.213.0.2"));
        form_.presence().age();
        ASSERT_TRUE(form_.Online());
        form_.uploadTimer()->setEnabled(false);
    }
    // last() needs a non-empty list, so a test calls this only once a message must have been
    // shown.
    const AskMessage& lastMessage() const { return asked_.messages().last(); }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
};

TEST_F(OutlookCommandsTest, OnLinuxEachCommandSaysOutlookIsNotFoundUnderItsTitleAndNothingFollows) {
    // An event, a manager and a writable calendar rule out an empty, offline or read-only calendar
    // as the reason why the three commands stop.
    AddEvent(form_.Storage, "Meeting", Variant(std::string("WS07")));
    goOnline();
    form_.SetMyResourceWritable();
    const struct {
        std::function<void()> press;
        const char* title;
    } cases[] = {
        {[this] { form_.ribbon().menuItem("BarButton8")->trigger(); }, "Export To Outlook"},
        {[this] { form_.ribbon().menuItem("BarButton37")->trigger(); }, "Import From Outlook"},
        {[this] { form_.ribbon().button("BarLargeButton13")->click(); },
         "Synchronize with Outlook"},
    };
    for (const auto& c : cases) {
        Application::guarded(c.press);
        EXPECT_EQ(lastMessage().caption, c.title);
        EXPECT_EQ(lastMessage().text, kNotFound);
        EXPECT_EQ(lastMessage().icon, AskIcon::Warning);
    }
    EXPECT_EQ(asked_.messages().size(), 3) << "one message each";
    // goOnline stopped the timer, and adding the event straight to the storage is no edit, so a
    // change in either would come from a command.
    EXPECT_FALSE(form_.uploadTimer()->enabled());
    EXPECT_FALSE(form_.edits().modified());
}

TEST_F(OutlookCommandsTest, OnlyAWritablePersonalCalendarOffersTheImportAndTheSynchronization) {
    Ribbon& ribbon = form_.ribbon();
    // The form starts with a calendar that is not writable; the two items must follow
    // SetMyResourceWritable at once, without a reload.
    EXPECT_FALSE(ribbon.menuItem("BarButton37")->isEnabled());
    EXPECT_FALSE(ribbon.button("BarLargeButton13")->isEnabled());
    EXPECT_TRUE(ribbon.menuItem("BarButton8")->isEnabled()) << "the export only reads";
    form_.SetMyResourceWritable();
    EXPECT_TRUE(ribbon.menuItem("BarButton37")->isEnabled());
    EXPECT_TRUE(ribbon.button("BarLargeButton13")->isEnabled());
}

TEST_F(OutlookCommandsTest,
       AnEmptyCalendarIsNotExportedAndItsSynchronizationWithoutOutlookSaysNothing) {
    // The handlers are called directly, since the synchronization button is disabled while the
    // calendar is not writable.
    Application::guarded([this] { form_.BarLargeButton13Click(); });
    EXPECT_TRUE(asked_.messages().isEmpty());
    EXPECT_FALSE(form_.edits().modified());
    // The check for an empty calendar comes before the search for Outlook, or the text here would
    // be kNotFound.
    Application::guarded([this] { form_.BarButton8Click(); });
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(lastMessage().caption, "Export To Outlook");
    EXPECT_EQ(lastMessage().text, "Sorry! Cannot export, because KelmoCalendar is empty...");
}

TEST_F(OutlookCommandsTest, AnImportUploadsTheCalendarOnlyWhileOnline) {
    // Offline comes first because goOnline is not undone. The form is kept between the passes
    // while Outlook, host and commands are made anew, so the second pass has only its own
    // appointment to import.
    for (const bool online : {false, true}) {
        if (online)
            goOnline();
        MemoryOutlook outlook;
        outlook.add(appointment(online ? "Dentist" : "Haircut"));
        PersonalOutlookHost host(form_);
        OutlookCommands commands(host, outlook);
        commands.ImportCommand();
        EXPECT_EQ(lastMessage().caption, "Import From Outlook");
        EXPECT_EQ(lastMessage().text, "Completed!");
        EXPECT_EQ(lastMessage().icon, AskIcon::Information);
        EXPECT_EQ(form_.uploadTimer()->enabled(), online);
        // A new event goes to the end of the storage, so the last index is the one just imported.
        const TSchedulerEvent* imported = form_.Storage.GetEvent(form_.Storage.GetEventCount() - 1);
        EXPECT_EQ(imported->Caption(), online ? "Dentist" : "Haircut");
        EXPECT_TRUE(imported->IsSharedWithResource(Variant(std::string("WS07"))))
            << "the event belongs to the own resource, so it reaches the manager";
    }
}

TEST_F(OutlookCommandsTest, ASynchronizationOfACalendarWithEventsIsUploadedAnew) {
    AddEvent(form_.Storage, "Meeting", Variant(std::string("WS07")));
    goOnline();
    MemoryOutlook outlook;
    outlook.add(appointment("Dentist"));
    PersonalOutlookHost host(form_);
    OutlookCommands(host, outlook).SynchronizeCommand();
    EXPECT_EQ(lastMessage().caption, "Synchronize with Outlook");
    EXPECT_EQ(lastMessage().text, "Completed!");
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.uploadTimer()->enabled());
    // Each side gains what it lacked: Outlook held Dentist and gets Meeting, the calendar held
    // Meeting and gets Dentist, so both end with two.
    EXPECT_EQ(outlook.count(), 2);
    EXPECT_EQ(Captions(form_.Storage), (std::vector<std::string>{"Meeting", "Dentist"}));
}

// A host over a store declared without the programs' custom fields.
class BareHost : public OutlookHost {
public:
    // Members exist before the constructor body runs, so store is ready here although it is
    // declared below.
    BareHost() { AddEvent(store, "Meeting"); }
    TSchedulerStorage store;
    // Counts both callbacks together, so zero rules out that an import or a synchronization was
    // reported as done.
    int turns = 0;
    TCustomSchedulerStorage* OutlookStorage() override { return &store; }
    std::string OwnResourceName() const override { return "WS07"; }
    void Imported() override { ++turns; }
    void Synchronized() override { ++turns; }
};

TEST(OutlookCommands, AStoreWithoutItsSynchronizationFieldIsLeftAloneWithoutAWord) {
    ScriptedAskService asked;
    BareHost host;
    MemoryOutlook outlook;
    outlook.add(appointment("Dentist"));
    OutlookCommands commands(host, outlook);
    Application::guarded([&] { commands.ExportCommand(); });
    Application::guarded([&] { commands.ImportCommand(); });
    Application::guarded([&] { commands.SynchronizeCommand(); });
    EXPECT_TRUE(asked.messages().isEmpty());
    // The appointment put in with add() is not counted, so zero means that no command wrote to
    // Outlook.
    EXPECT_EQ(outlook.creates + outlook.updates, 0);
    EXPECT_EQ(host.store.GetEventCount(), 1);
    EXPECT_EQ(host.turns, 0);
}

} // namespace
