/*
 * Saves a two-record calendar store to bytes and loads it back, through the storage's byte-string
 * calls and its stream calls. Results are compared as whole byte strings, which cover the record
 * IDs, null flags and values at once. FailedLoad wraps a load that must fail and checks that the
 * store came through it unchanged. Each store declares the program's custom fields before it
 * loads, because a stream with another field list is refused.
 */
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "tests/calendar-store/stream_fixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace kelmo {
namespace {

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
        // Day 45422 is 2024-05-10 and .375 of a day is 9:00.
        table.SetValue(0, 13, Variant::Date(45422.375));
        table.SetValue(0, 12, Variant("Anna"));
        table.SetValue(1, 0, Variant("Dentist"));
        table.SetValue(1, 4, Variant("Main Street 4"));
        table.SetValue(1, 18, Variant("Yes"));
        // Growing to three and shrinking again uses up ID 3. The counter is then one more than the
        // highest remaining ID would give, so FailedLoad can tell a kept counter from a recomputed
        // one.
        table.SetRecordCount(3);
        table.SetRecordCount(2); // the counter stands at 4 now
    }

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
        // The counter is not part of the saved bytes, so it needs its own check.
        EXPECT_EQ(storage.DataController().NextRecordID(), nextID);
        return message;
    }

    TSchedulerStorage storage;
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
    // The last three fields of the second record are null and take one flag byte each, so this cut
    // comes after the first record has been read whole.
    EXPECT_EQ(FailedLoad(good.substr(0, good.size() - 3)), "Stream read error");
    EXPECT_EQ(FailedLoad(Header(fixtures::kProgramSchema.substr(0, 17)).Integer(0).Str()),
              "Invalid stream format");
    std::string wrongType = good;
    // The first type name starts at 27: 4 bytes of length, 15 of header text, 4 of field count and
    // 4 of name length. The replacement is also 16 letters long, so only the name is wrong.
    wrongType.replace(27, 16, "TStringValueTyp_");
    EXPECT_EQ(FailedLoad(wrongType), "Invalid stream format");
    EXPECT_EQ(FailedLoad(std::string()), "Stream read error");
}

// The previous records come back as they were, not as a stream would give
// them: a 32-bit resource ID keeps its width.
TEST_F(StreamStorage, AFailedLoadGivesBackTheVeryValuesAndEvents) {
    // Saved, this 5 shrinks to a one-byte integer, so restoring from a stream would show up as
    // Int8.
    storage.DataController().SetValue(1, 12, Variant(5));
    TSchedulerEvent* event = storage.GetEvent(1);
    const std::string good = Saved();
    EXPECT_EQ(FailedLoad(good.substr(0, good.size() - 3)), "Stream read error");
    EXPECT_EQ(storage.DataController().GetValue(1, 12).Type(), VarType::Int32);
    EXPECT_EQ(storage.GetEvent(1), event);
    EXPECT_EQ(storage.GetEvent(1)->GetValueByIndex(4).ToString(), "Main Street 4");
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
    // Five records beforehand show that Assign replaces the old ones and doesn't add to them.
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

TEST_F(StreamStorage, BinaryDataRoundTripKeepsTheBytesAndIgnoresTextAfterThem) {
    TSchedulerStorage other;
    DeclareProgramCustomFields(other);
    other.SetBinaryData(Saved() + "\r\n[Rt]\r\nAnna=Write\r\n");
    EXPECT_EQ(other.GetBinaryData(), Saved());
}

// The bytes are handed out only once the whole stream is made, so a value
// that cannot be written never reaches a file.
TEST_F(StreamStorage, AValueThatCannotBeWrittenGivesNoBytes) {
    const std::string before = Saved();
    Variant deep = Variant::Null();
    // Forty levels exceed the 32 that the writer accepts.
    for (int i = 0; i < 40; ++i)
        deep = Variant::Array({deep});
    storage.DataController().SetValue(0, 9, deep);
    try {
        Saved();
        FAIL() << "saved";
    } catch (const StreamError& error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
    // With the field null again the bytes match, so the failed save changed nothing in the store.
    storage.DataController().SetValue(0, 9, Variant::Null());
    EXPECT_EQ(Saved(), before);
}

} // namespace
} // namespace kelmo
