// The one writer of whole files: pieces written beside the target replace it
// only when committed; a full disk, a writer given up and a program killed
// while writing all leave the old file as it was.
#include "platform/files/sync_while.h"
#include "platform/files/whole_file.h"
#include "tests/support/killed_writer.h"
#include "tests/support/small_disk.h"

#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class WholeFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string read() const { return readWholeFile(target_).value_or("<missing>"); }

    QTemporaryDir dir_;
    const fs::path folder_ = dir_.path().toStdString();
    const fs::path target_ = folder_ / "kelmoschLAN";
};

TEST_F(WholeFile, PiecesReplaceTheOldFileOnlyWhenCommitted) {
    writeFileAtomically(target_, "old");
    WholeFileWriter writer(target_);
    writer.write("new ");
    writer.write("calendar");
    EXPECT_EQ(read(), "old");
    EXPECT_EQ(writer.size(), 12);
    writer.commit();
    EXPECT_EQ(read(), "new calendar");
    EXPECT_EQ(entries(folder_), std::set<std::string>{"kelmoschLAN"});
    EXPECT_THROW(writer.write("more"), FileError);
    EXPECT_EQ(read(), "new calendar");
}

TEST_F(WholeFile, AWriterGivenUpLeavesTheOldFileAndNoTemporary) {
    writeFileAtomically(target_, "old");
    {
        WholeFileWriter writer(target_);
        writer.write("half of a calendar");
    }
    WholeFileWriter discarded(target_);
    discarded.write("another half");
    discarded.discard();
    EXPECT_EQ(read(), "old");
    EXPECT_EQ(entries(folder_), std::set<std::string>{"kelmoschLAN"});
}

// A file of secrets is its owner's alone from its first byte, the first
// time it is written too; other files keep the mode of the one they replace.
TEST_F(WholeFile, AGivenModeHoldsFromTheTemporaryOn) {
    const auto modeOf = [](const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    WholeFileWriter secret(target_, 0600);
    secret.write("sealed");
    for (const std::string& name : entries(folder_))
        EXPECT_EQ(modeOf(folder_ / name), fs::perms::owner_read | fs::perms::owner_write) << name;
    secret.commit();
    EXPECT_EQ(modeOf(target_), fs::perms::owner_read | fs::perms::owner_write);

    fs::permissions(target_, fs::perms::owner_all | fs::perms::group_read);
    writeFileAtomically(target_, "plain");
    EXPECT_EQ(modeOf(target_), fs::perms::owner_all | fs::perms::group_read);
}

TEST_F(WholeFile, AFolderThatCannotHoldTheFileIsReported) {
    EXPECT_THROW(WholeFileWriter(folder_ / "no such folder" / "kelmoschLAN"), FileError);
    fs::create_directory(folder_ / "taken");
    EXPECT_THROW(WholeFileWriter(folder_ / "taken"), FileError);
    EXPECT_EQ(entries(folder_), std::set<std::string>{"taken"});
}

// A target that holds "old", on a disk of 64 KiB.
class WholeFileOnASmallDisk : public testing::Test {
protected:
    void SetUp() override {
        if (!disk_.ready())
            GTEST_SKIP() << disk_.why().toStdString();
        writeFileAtomically(target, "old");
    }
    static void expectDiskFull(const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(std::strerror(ENOSPC)), std::string::npos)
            << error.what();
    }
    void expectOldFileAlone() const {
        EXPECT_EQ(readWholeFile(target), "old");
        EXPECT_EQ(entries(target.parent_path()), std::set<std::string>{"kelmoschLAN"});
    }

    const test::SmallDisk disk_{64 * 1024};
    const fs::path target = fs::path(disk_.folder().toStdString()) / "kelmoschLAN";
};

TEST_F(WholeFileOnASmallDisk, AFullDiskKeepsTheOldFileAndSaysWhy) {
    WholeFileWriter writer(target);
    try {
        for (int piece = 0; piece < 20; ++piece)
            writer.write(std::string(7168, 'x'));
        FAIL() << "the disk took it all";
    } catch (const FileError& error) {
        expectDiskFull(error);
    }
    EXPECT_THROW(writer.commit(), FileError);
    expectOldFileAlone();
    // The space is free again for a file that fits.
    writeFileAtomically(target, std::string(32 * 1024, 'y'));
    EXPECT_EQ(readWholeFile(target)->size(), 32u * 1024);
}

// Files whose size is known up front, and one whose size is told as 0 though
// it holds text (as the files of /proc do), are read whole.
TEST_F(WholeFile, ReadingGivesEveryByteWhateverTheSizeSaid) {
    std::string large(200001, '\0');
    for (std::size_t at = 0; at < large.size(); ++at)
        large[at] = static_cast<char>(at * 7 % 251);
    for (const std::string& content : {std::string(), std::string("x"), large}) {
        writeFileAtomically(target_, content);
        EXPECT_TRUE(read() == content) << content.size();
    }
    const std::optional<std::string> status = readWholeFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->starts_with("Name:")) << *status;
    EXPECT_TRUE(status->ends_with("\n")) << *status;
    EXPECT_EQ(readWholeFile(folder_ / "missing"), std::nullopt);
}

// Pieces written after a sync are flushed and synced by the commit too.
TEST_F(WholeFile, ACommitAfterASyncTakesTheLaterPieces) {
    writeFileAtomically(target_, "old");
    WholeFileWriter writer(target_);
    writer.write("synced");
    writer.sync();
    EXPECT_EQ(read(), "old");
    writer.write(", then more");
    writer.commit();
    EXPECT_EQ(read(), "synced, then more");
}

// The work runs beside the sync, before anything replaces the old file; a
// failure of either leaves the old file, and the work's failure is the one
// told.
TEST_F(WholeFile, WorkBesideTheSyncGivesItsResultOrItsFailure) {
    writeFileAtomically(target_, "old");
    {
        WholeFileWriter writer(target_);
        writer.write("new");
        EXPECT_EQ(syncWhile(writer, [&] { return read(); }), "old");
        writer.commit();
        EXPECT_EQ(read(), "new");
    }
    const struct {
        const char* what;
        bool workFails;
        bool syncFails;
        const char* told;
    } cases[] = {
        {"the work fails", true, false, "work"},
        {"the sync fails", false, true, "Cannot write after the end of"},
        {"both fail", true, true, "work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            WholeFileWriter writer(target_);
            writer.write("damaged");
            if (c.syncFails)
                writer.discard();
            try {
                syncWhile(writer, [&] {
                    if (c.workFails)
                        throw std::runtime_error("work");
                    return 1;
                });
                ADD_FAILURE() << "nothing failed";
            } catch (const std::exception& error) {
                EXPECT_TRUE(std::string(error.what()).starts_with(c.told)) << error.what();
            }
        }
        EXPECT_EQ(read(), "new");
        EXPECT_EQ(entries(folder_), std::set<std::string>{"kelmoschLAN"});
    }
}

// Pieces that wait in the writer reach the disk only with the sync, which
// then runs beside the work and fails.
TEST_F(WholeFileOnASmallDisk, ASyncThatFindsTheDiskFullKeepsTheOldFile) {
    {
        WholeFileWriter writer(target);
        for (int piece = 0; piece < 9; ++piece)
            writer.write(std::string(7168, 'x'));
        try {
            syncWhile(writer, [] { return true; });
            FAIL() << "the disk took it all";
        } catch (const FileError& error) {
            expectDiskFull(error);
        }
    }
    expectOldFileAlone();
}

TEST_F(WholeFile, TheCleanUpRemovesOnlyTemporariesOfWritersThatDied) {
    writeFileAtomically(target_, "old");
    writeFileAtomically(folder_ / ".kelmoschLAN.backup", "a file of the user");
    test::leaveStaleTemporary(target_);
    ASSERT_EQ(entries(folder_).size(), 3u) << "the killed writer left its temporary";

    WholeFileWriter working(folder_ / "kelmoschLAN2");
    working.write("a calendar on its way");
    const std::vector<std::string> removed = removeStaleTemporaries(folder_);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_TRUE(removed.front().starts_with(".kelmoschLAN.")) << removed.front();
    working.commit();
    EXPECT_EQ(entries(folder_),
              (std::set<std::string>{".kelmoschLAN.backup", "kelmoschLAN", "kelmoschLAN2"}));
    EXPECT_EQ(read(), "old");
    EXPECT_EQ(removeStaleTemporaries(folder_), std::vector<std::string>{});
}

} // namespace
} // namespace kelmo
