// The calendar loads of the start-up: a file that cannot be loaded, or whose
// load ended the program, is set aside and never loaded again.
#include "shared-app/calendar/start_load_guard.h"
#include "tests/shared-app/calendar_test_support.h"

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Each test gets its own temporary folder holding a calendar of known content, so the bytes under
// a name tell which file ended up there. The members are initialised from top to bottom: both
// paths need the folder, and the guard needs the marker's path. A test then runs a load through
// the guard and compares the report, the file and the marker.
class StartLoadTest : public testing::Test {
protected:
    TestFolder folder;
    const std::string marker = folder.File("kelmoUserV.loading");
    const std::string calendar = folder.File("kelmoschLAN");
    StartLoadGuard guard{marker};

    void SetUp() override { writeFileAtomically(calendar, "the calendar"); }
};

TEST_F(StartLoadTest, TheMarkerNamesTheFileWhileItLoadsAndGoesWithTheLoad) {
    std::optional<std::string> markedDuringTheLoad;
    // The marker is read inside the load because it is gone again once load returns.
    EXPECT_EQ(guard.load(calendar, [&] { markedDuringTheLoad = readWholeFile(marker); }), "");
    EXPECT_EQ(markedDuringTheLoad, calendar);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(Bytes(calendar), "the calendar");
    EXPECT_EQ(guard.setAsideAfterKilledLoad(), "");
}

TEST_F(StartLoadTest, AFileThatCannotBeLoadedIsSetAsideInPlaceOfAnOlderOne) {
    // The older file has other bytes, so the later comparison shows that the rename replaced it.
    writeFileAtomically(calendar + ".damaged", "set aside before");
    const std::string report =
        guard.load(calendar, [] { throw std::runtime_error("Stream read error"); });
    EXPECT_EQ(report, "The calendar file " + calendar +
                          " cannot be read (Stream read error). It was renamed to " + calendar +
                          ".damaged.");
    EXPECT_FALSE(std::filesystem::exists(calendar));
    EXPECT_EQ(Bytes(calendar + ".damaged"), "the calendar");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// The load runs in a child that dies in it, as a program runs out of memory.
TEST_F(StartLoadTest, AFileWhoseLoadEndedTheProgramIsSetAsideAtTheNextStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit runs no destructors and unwinds nothing, so the marker stays behind and the child
        // does not delete the temporary folder it shares with the parent. Exit code 0 would mean
        // that load had returned.
        guard.load(calendar, [] { ::_exit(9); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 9);
    ASSERT_TRUE(std::filesystem::exists(marker));

    EXPECT_EQ(guard.setAsideAfterKilledLoad(),
              "The program ended while it loaded the calendar file " + calendar +
                  " at its last start. It was renamed to " + calendar + ".damaged.");
    EXPECT_FALSE(std::filesystem::exists(calendar));
    EXPECT_EQ(Bytes(calendar + ".damaged"), "the calendar");
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The first call consumed the marker, so a second one finds nothing to report.
    EXPECT_EQ(guard.setAsideAfterKilledLoad(), "") << "reported once";
}

TEST_F(StartLoadTest, AFileThatCannotBeRenamedIsReportedAsStaying) {
    // A file cannot be renamed onto a directory, and the file put inside keeps a plain remove from
    // clearing the way.
    std::filesystem::create_directory(calendar + ".damaged");
    writeFileAtomically(folder.File("kelmoschLAN.damaged/inside"), "x");
    const std::string report = guard.load(calendar, [] { throw std::runtime_error("broken"); });
    EXPECT_TRUE(report.ends_with(" and stays as it is.")) << report;
    EXPECT_EQ(Bytes(calendar), "the calendar");
}

} // namespace
