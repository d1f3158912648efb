// What the start of the user program clears away before it loads anything:
// temporaries that a killed save or download left, and a calendar whose load
// ended the last start.
#include "platform/app/scripted_ask_service.h"
#include "shared-app/calendar/start_load_guard.h"
#include "tests/shared-app/calendar_files.h"
#include "tests/support/killed_writer.h"
#include "tests/user-app/isolated_form.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Stages the leftovers of a killed process in a program folder, starts the form on them and checks
// which files remain. Each test prepares its files before start(), because the clearing happens
// while the form is created and loaded. The scripted ask service records what the user would be
// told, which separates the silent removal of temporaries from the reported renaming of a
// calendar.
class StartHousekeepingTest : public testing::Test {
protected:
    IsolatedForm& start() {
        form_ = std::make_unique<IsolatedForm>();
        form_->Schetchik->setEnabled(false);
        form_->loaded();
        return *form_;
    }
    QStringList files() const {
        // Hidden files are included so that a temporary with a leading dot is not missed.
        return QDir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    std::unique_ptr<IsolatedForm> form_;
};

TEST_F(StartHousekeepingTest, TemporariesOfAKilledSaveAndDownloadAreRemoved) {
    writeCalendarFile("kelmoschLAN", {{"Group meeting", "WS07"}});
    leaveStaleTemporary("kelmoschLAN");
    leaveStaleTemporary("kelmoschLAN2");
    // The calendar and two temporaries; without this check a helper that left nothing would let
    // the test pass.
    ASSERT_EQ(files().size(), 3);
    start();
    EXPECT_EQ(files(), QStringList{"kelmoschLAN"});
    EXPECT_TRUE(asked_.messages().isEmpty());
    EXPECT_TRUE(asked_.notices().isEmpty());
}

TEST_F(StartHousekeepingTest, ACalendarWhoseLoadEndedTheLastStartIsSetAsideNotLoaded) {
    writeCalendarFile("kelmoschLAN", {{"Group meeting", "WS07"}});
    writeCalendarFile("kelmoschLAN2", {{"Own upload", "WS07"}});
    // The last start died loading the group calendar.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exiting inside the load keeps the guard from finishing, as a crash would. _exit also
        // skips the destructors of the objects copied from the parent, so the child does not clean
        // up the folder they share.
        StartLoadGuard("kelmoUserV.loading").load("kelmoschLAN", [] { ::_exit(9); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    IsolatedForm& form = start();
    ASSERT_EQ(asked_.notices().size(), 1);
    EXPECT_EQ(asked_.notices().first().text,
              "The program ended while it loaded the calendar file kelmoschLAN at its last "
              "start. It was renamed to kelmoschLAN.damaged.");
    EXPECT_EQ(captions(form.groupStorage()), std::vector<std::string>{"Own upload"});
    // The complete list also shows that kelmoUserV.loading is gone, so the next start does not
    // blame a calendar again.
    EXPECT_EQ(files(), (QStringList{"kelmoschLAN.damaged", "kelmoschLAN2"}));
}

} // namespace
