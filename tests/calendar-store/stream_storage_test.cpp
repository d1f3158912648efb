#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "tests/calendar-store/stream_fixtures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace kelmo {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::Header;

// A program store holding two records.
class StreamStorage : public ::testing::Test {
protected:
    StreamStorage() {
        DeclareProgramCustomFields(storage);
        auto& table = storage.DataController();
        table.SetRecordCount(2);
        table.SetValue(0, 0, Variant("Budget review"));
        table.SetValue(0, 13, Variant::Date(45422.375));
        table.SetValue(0, 12, Variant("Anna"));
        table.SetValue(1, 0, Variant("Dentist"));
        table.SetValue(1, 4, Variant("Main Street 4"));
        table.SetValue(1, 18, Variant("Yes"));
        table.SetRecordCount(3);
        table.SetRecordCount(2); // the counter stands at 4 now
        folder =
            fs::temp_directory_path() /
            ("kelmo-stream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~StreamStorage() override { fs::remove_all(folder); }

    std::string Saved() const { return storage.GetBinaryData(); }

    // Loads bytes that must fail; the store must still hold what it held.
    std::string FailedLoad(const std::string& bytes) {
        const std::string before = Saved();
        const int nextID = storage.DataController().NextRecordID();
        std::string message = "no error";
        try {
            storage.SetBinaryData(bytes);
        } catch (const StreamError& error) {
            message = error.what();
        }
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(storage.DataController().NextRecordID(), nextID);
        return message;
    }

    static std::string FileBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TSchedulerStorage storage;
    fs::path folder;
};

TEST_F(StreamStorage, LoadThenSaveGivesTheSameBytes) {
    const std::string bytes = Saved();
    TSchedulerStorage other;
    DeclareProgramCustomFields(other);
    other.SetBinaryData(bytes);
    EXPECT_EQ(other.GetEventCount(), 2);
    EXPECT_EQ(other.GetBinaryData(), bytes);
    EXPECT_EQ(other.DataController().GetRecordID(1).ToInt(), 2);
}

TEST_F(StreamStorage, FailedLoadsKeepThePreviousRecords) {
    const std::string good = Saved();
    EXPECT_EQ(FailedLoad(good.substr(0, good.size() - 3)), "Stream read error");
    EXPECT_EQ(FailedLoad(Header(fixtures::kProgramSchema.substr(0, 17)).Integer(0).Str()),
              "Invalid stream format");
    std::string wrongType = good;
    wrongType.replace(27, 16, "TStringValueTyp_");
    EXPECT_EQ(FailedLoad(wrongType), "Invalid stream format");
    EXPECT_EQ(FailedLoad(std::string()), "Stream read error");
}

TEST_F(StreamStorage, StreamStartsAtThePositionAndStopsAfterTheLastRecord) {
    const std::string calendar = Saved();
    MemoryStream stream("prefix" + calendar + "[Rt]\r\n");
    stream.Seek(6);
    TSchedulerStorage other;
    DeclareProgramCustomFields(other);
    other.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), 6 + calendar.size());

    MemoryStream out("prefix");
    out.Seek(6);
    other.SaveToStream(out);
    EXPECT_EQ(out.Bytes(), "prefix" + calendar);
}

TEST_F(StreamStorage, AssignCopiesTheRecords) {
    TSchedulerStorage other;
    DeclareProgramCustomFields(other);
    other.DataController().SetRecordCount(5);
    other.Assign(storage);
    EXPECT_EQ(other.GetBinaryData(), Saved());
}

TEST_F(StreamStorage, BinaryDataIsStoredOnlyWithRecords) {
    EXPECT_TRUE(storage.IsBinaryDataStored());
    storage.SetBinaryData(Header().Integer(0).Str());
    EXPECT_FALSE(storage.IsBinaryDataStored());
    EXPECT_EQ(Saved().size(), 645u);
}

TEST_F(StreamStorage, FileRoundTripKeepsTheBytesAndIgnoresTextAfterThem) {
    const fs::path file = folder / "kelmoschLAN";
    storage.SaveToFile(file.string());
    EXPECT_EQ(FileBytes(file), Saved());

    {
        std::ofstream append(file, std::ios::binary | std::ios::app);
        append << "\r\n[Rt]\r\nAnna=Write\r\n";
    }
    TSchedulerStorage other;
    DeclareProgramCustomFields(other);
    other.LoadFromFile(file.string());
    EXPECT_EQ(other.GetBinaryData(), Saved());
}

TEST_F(StreamStorage, FailedSaveLeavesTheOldFileAndNoTemporaries) {
    const fs::path file = folder / "calendar.kcf";
    {
        std::ofstream old(file, std::ios::binary);
        old << "old calendar";
    }
    // A value that cannot be written stops the save before the file is touched.
    Variant deep = Variant::Null();
    for (int i = 0; i < 40; ++i)
        deep = Variant::Array({deep});
    storage.DataController().SetValue(0, 9, deep);
    try {
        storage.SaveToFile(file.string());
        FAIL() << "saved";
    } catch (const StreamError& error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
    EXPECT_EQ(FileBytes(file), "old calendar");

    // A file that cannot be put in place leaves the folder as it was.
    fs::create_directory(folder / "taken");
    storage.DataController().SetValue(0, 9, Variant::Null());
    EXPECT_THROW(storage.SaveToFile((folder / "taken").string()), StreamError);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(StreamStorage, FileErrorsNameTheFile) {
    const std::string missingFolder = (folder / "no-such-folder" / "x.kcf").string();
    try {
        storage.SaveToFile(missingFolder);
        FAIL() << "saved";
    } catch (const StreamError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + missingFolder);
    }
    const std::string before = Saved();
    for (const fs::path& path : {folder / "missing.kcf", folder}) {
        try {
            storage.LoadFromFile(path.string());
            FAIL() << "loaded";
        } catch (const StreamError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + path.string());
        }
    }
    EXPECT_EQ(Saved(), before);
}

} // namespace
} // namespace kelmo
