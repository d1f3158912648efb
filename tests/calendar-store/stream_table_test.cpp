/*
 * Checks the byte layout of a saved record table and how a load rebuilds records and the ID
 * counter from it. A stream is a header naming the value type of each field, a four-byte record
 * count, then the records. Expected streams are put together by hand from Header and NullRecord
 * and compared with what SaveToStream makes, or given to LoadFromStream. Refusals come in two
 * kinds: a header that doesn't match the table's fields is an invalid format, while missing bytes
 * or impossible counts are read errors.
 */
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/stream/data_controller_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "tests/calendar-store/stream_fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using fixtures::Bytes;
using fixtures::Header;

class StreamTable : public ::testing::Test {
protected:
    // The custom fields bring the table to the 30 fields of the program schema. Without them the
    // streams built here would be refused.
    StreamTable() { DeclareProgramCustomFields(storage); }

    std::string Saved() {
        MemoryStream stream;
        SaveToStream(table(), stream);
        return stream.TakeBytes();
    }
    void Load(const std::string& bytes) {
        MemoryStream stream(bytes);
        LoadFromStream(table(), stream);
    }
    // Returns the message of the StreamError, or "no error" when the load succeeds. Other
    // exceptions pass through and fail the test.
    std::string LoadError(const std::string& bytes) {
        try {
            Load(bytes);
        } catch (const StreamError& error) {
            return error.what();
        }
        return "no error";
    }
    TSchedulerStorageDataController& table() { return storage.DataController(); }

    TSchedulerStorage storage;
};

// A record of the program schema whose fields are all null except those given.
Bytes NullRecord(std::int32_t id) {
    // 35 bytes in all: a 0 that says the record has data, a four-byte ID, and 30 flags of 1, each
    // meaning null with no value after it.
    Bytes bytes;
    bytes.Byte(0).Integer(id);
    for (int i = 0; i < 30; ++i)
        bytes.Byte(1);
    return bytes;
}

TEST_F(StreamTable, EmptyCalendarIsTheHeaderAndNoRecords) {
    const std::string expected = Header().Integer(0).Str();
    ASSERT_EQ(expected.size(), 645u);
    EXPECT_EQ(Saved(), expected);

    // Two records are put in first, so the load has something to remove and a counter to set back
    // to 1.
    table().SetRecordCount(2);
    Load(expected);
    EXPECT_EQ(table().RecordCount(), 0);
    EXPECT_EQ(table().NextRecordID(), 1);
}

TEST_F(StreamTable, RecordCarriesItsIDNullFlagsAndValues) {
    table().SetRecordCount(1);
    table().SetRecordID(0, Variant(7));
    table().SetValue(0, 0, Variant("Budget"));         // Caption
    table().SetValue(0, 1, Variant(1));                // EventType
    // Empty is not null: it is written as a value, with flag 0 and tag 13, while a null field is
    // flag 1 alone.
    table().SetValue(0, 9, Variant());                 // RecurrenceInfo: Empty
    table().SetValue(0, 12, Variant("Anna"));          // ResourceID
    table().SetValue(0, 13, Variant::Date(45422.375)); // Start
    table().SetValue(0, 26, Variant(3));               // IconIndex

    // Fields with a fixed type follow their flag with the bare value. Fields 9 and 12 can hold
    // different kinds, so their values carry a tag: 13 for Empty, and 6 with a length byte of 4
    // for "Anna".
    Bytes expected = Header();
    expected.Integer(1).Byte(0).Integer(7);
    expected.Byte(0).String("Budget");
    expected.Byte(0).Integer(1);
    for (int i = 2; i <= 8; ++i)
        expected.Byte(1);
    expected.Byte(0).Byte(13);
    expected.Byte(1).Byte(1);
    expected.Byte(0).Raw({6, 4}).Text("Anna");
    expected.Byte(0).Double(45422.375);
    for (int i = 14; i <= 25; ++i)
        expected.Byte(1);
    expected.Byte(0).Integer(3);
    expected.Raw({1, 1, 1});
    EXPECT_EQ(Saved(), expected.Str());

    TSchedulerStorage other;
    DeclareProgramCustomFields(other);
    MemoryStream stream(expected.Str());
    LoadFromStream(other.DataController(), stream);
    const auto& loaded = other.DataController();
    ASSERT_EQ(loaded.RecordCount(), 1);
    EXPECT_EQ(loaded.GetRecordID(0).ToInt(), 7);
    EXPECT_EQ(loaded.GetValue(0, 0).StringRef(), "Budget");
    EXPECT_TRUE(loaded.GetValue(0, 9).IsEmpty());
    EXPECT_TRUE(loaded.GetValue(0, 10).IsNull());
    // The stream holds only a plain double here, so the Date kind has to come from the field's
    // type.
    EXPECT_EQ(loaded.GetValue(0, 13).Type(), VarType::Date);
    MemoryStream again;
    SaveToStream(loaded, again);
    EXPECT_EQ(again.Bytes(), expected.Str());
}

TEST_F(StreamTable, LoadingRaisesTheIDCounterPastEveryID) {
    Load(Header()
             .Integer(3)
             .Text(NullRecord(7).Str())
             .Text(NullRecord(3).Str())
             .Text(NullRecord(12).Str())
             .Str());
    // The highest ID counts, not the last one or the number of records: 12 gives 13, though it
    // stands among 7 and 3.
    EXPECT_EQ(table().NextRecordID(), 13);
    EXPECT_EQ(table().GetRecordID(1).ToInt(), 3);

    table().SetRecordCount(5);
    table().SetRecordCount(0);
    Load(Header().Integer(2).Text(NullRecord(1).Str()).Text(NullRecord(2).Str()).Str());
    // The counter follows from the loaded records alone, and the higher IDs given out earlier
    // leave no trace.
    EXPECT_EQ(table().NextRecordID(), 3);

    // Few small IDs still leave the counter past the record count.
    Load(Header()
             .Integer(3)
             .Text(NullRecord(1).Str())
             .Text(NullRecord(1).Str())
             .Text(NullRecord(1).Str())
             .Str());
    // Repeated IDs are accepted. The highest ID plus one would be 2, but three records push the
    // counter to 4.
    EXPECT_EQ(table().NextRecordID(), 4);
}

// Such a record holds neither values nor an ID.
TEST_F(StreamTable, RecordWithoutDataIsLeftOut) {
    // The count of 3 includes the two records that are a single byte 1, so the reader must count
    // them off without keeping them.
    Load(Header().Integer(3).Byte(1).Text(NullRecord(9).Str()).Byte(1).Str());
    ASSERT_EQ(table().RecordCount(), 1);
    EXPECT_EQ(table().GetRecordID(0).ToInt(), 9);
    EXPECT_EQ(table().NextRecordID(), 10);

    Load(Header().Integer(2).Byte(1).Byte(1).Str());
    EXPECT_EQ(table().RecordCount(), 0);
    // Records left out don't raise the counter either, or it would stand at 3.
    EXPECT_EQ(table().NextRecordID(), 1);
}

TEST_F(StreamTable, PastTheLargestIntegerNewEventsTakeTheLowestFreeIDs) {
    Load(Header()
             .Integer(3)
             .Text(NullRecord(2).Str())
             .Text(NullRecord(2147483646).Str())
             .Text(NullRecord(4).Str())
             .Str());
    EXPECT_EQ(table().NextRecordID(), 2147483647);
    const auto addEvent = [this] {
        TSchedulerEvent* event = storage.createEvent();
        event->Post();
        return event->ID().ToInt();
    };
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(addEvent());
    // The counter's last value, 2147483647, is used first. After that the search starts at 1 and
    // passes over 2 and 4, which the loaded records hold.
    EXPECT_EQ(ids, (std::vector<int>{2147483647, 1, 3, 5}));
    // A deleted event's ID is free again.
    storage.GetEventByID(Variant(3))->Delete();
    EXPECT_EQ(addEvent(), 3);
    // IDs 1 to 5 are all taken again, so 6 is the lowest free one.
    EXPECT_EQ(addEvent(), 6);

    // The largest ID is already in use here, so the very first new event takes a free low ID.
    Load(Header().Integer(1).Text(NullRecord(2147483647).Str()).Str());
    EXPECT_EQ(addEvent(), 1);
    // Emptied, the table counts from 1 again.
    storage.Clear();
    EXPECT_EQ(table().NextRecordID(), 1);
}

TEST_F(StreamTable, AnotherSchemaIsRefusedBeforeAnyRecord) {
    const std::string record = NullRecord(1).Str();
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badName = Header().Integer(0).Str();
    // 23 bytes of header text and field count come first, then the name's four-byte length. Only
    // the case of one letter changes, which shows that type names are compared exactly.
    badName.replace(23 + 4, 16, "TStrinGValueType");
    // The two header text cases end right after the field count. They still give a format error,
    // not a read error, so the text is checked before the type names are read. The last case has
    // the right 30 types in another order.
    const std::vector<Case> cases = {
        {"17 standard fields only",
         Header(fixtures::kProgramSchema.substr(0, 17)).Integer(0).Str()},
        {"header text", Bytes().String("DataController2").Integer(30).Str()},
        {"header case", Bytes().String("datacontroller1").Integer(30).Str()},
        {"value type name", badName},
        {"value type order", Header("ISDISSIIIVDIVDIIISSSSSSSSSISSS").Integer(0).Str()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.bytes), "Invalid stream format") << c.name;
}

TEST_F(StreamTable, DamagedRecordsAreReadErrors) {
    const std::string whole = Header().Integer(1).Text(NullRecord(4).Str()).Str();
    // Byte 645 is the end of the record count, so the cuts run from no record at all to a record
    // short of its last flag.
    for (std::size_t cut = 645; cut < whole.size(); ++cut)
        EXPECT_EQ(LoadError(whole.substr(0, cut)), "Stream read error") << cut;
    EXPECT_EQ(LoadError(Header().Integer(-1).Str()), "Stream read error");
    // A count of 1000 with the 35 bytes of one record behind it.
    EXPECT_EQ(LoadError(Header().Integer(1000).Text(NullRecord(4).Str()).Str()),
              "Stream read error");
}

// A load that fails leaves the stream after the last whole element it read,
// wherever the bytes stop: the record count, a no-data byte, an ID or a flag.
TEST_F(StreamTable, AFailedReadLeavesTheStreamAfterTheLastWholeElement) {
    const std::string whole = Header().Integer(1).Text(NullRecord(4).Str()).Str();
    // The count ends at 645, the no-data byte at 646 and the ID at 650. From 651 on, each flag is
    // an element of its own.
    std::vector<std::size_t> ends = {645, 646, 650};
    for (std::size_t flag = 651; flag <= whole.size(); ++flag)
        ends.push_back(flag);
    for (std::size_t cut = 645; cut < whole.size(); ++cut) {
        MemoryStream input(whole.substr(0, cut));
        EXPECT_THROW(LoadFromStream(table(), input), StreamError) << cut;
        // Finds the last end that is not past the cut. For a cut at 648, two bytes into the ID,
        // that is 646: the partial ID is not consumed. The first end equals the smallest cut, so
        // there is always one to step back to.
        const std::size_t lastEnd = *(std::upper_bound(ends.begin(), ends.end(), cut) - 1);
        EXPECT_EQ(input.Position(), lastEnd) << cut;
    }
}

TEST_F(StreamTable, BytesAfterTheLastRecordAreLeftUnread) {
    const std::string stream = Header().Integer(1).Text(NullRecord(4).Str()).Str();
    MemoryStream input(stream + "\r\n[Rt]\r\n");
    LoadFromStream(table(), input);
    EXPECT_EQ(input.Position(), stream.size());
}

// A large calendar's texts, many of them distinct, each coming back at once
// and again much later, as captions and places do: more than the load's table
// of shared texts keeps apart, so that they take each other's places in it.
// Every value loads as saved, and outlives the records that held it.
TEST_F(StreamTable, ManyRepeatedTextsLoadAsSaved) {
    constexpr int kRecords = 20000;
    const int caption = storage.CaptionField()->Index();
    const int location = storage.LocationField()->Index();
    // Two neighbouring records share a caption, and the 3001 captions start over after 6002
    // records. Records 2 and 3 both give 7919 % 3001, "Meeting 1917", which comes back at record
    // 6004.
    const auto captionOf = [](int record) {
        return "Meeting " + std::to_string(record / 2 * 7919 % 3001);
    };
    // Three neighbours share a place, and the 257 places repeat after 771 records.
    const auto locationOf = [](int record) { return "Room " + std::to_string(record / 3 % 257); };
    storage.BeginUpdate(); // no rebuild of the events for every value
    table().SetRecordCount(kRecords);
    for (int record = 0; record < kRecords; ++record) {
        table().SetValue(record, caption, Variant(captionOf(record)));
        table().SetValue(record, location, Variant(locationOf(record)));
    }
    const std::string saved = Saved();

    table().SetRecordCount(0);
    Load(saved);
    ASSERT_EQ(table().RecordCount(), kRecords);
    std::vector<Variant> captions;
    for (int record = 0; record < kRecords; ++record) {
        ASSERT_EQ(table().GetValue(record, caption).StringRef(), captionOf(record)) << record;
        ASSERT_EQ(table().GetValue(record, location).StringRef(), locationOf(record)) << record;
        // These copies are checked after the table is emptied, so they must not depend on the
        // records for their text.
        captions.push_back(table().GetValue(record, caption));
    }
    EXPECT_EQ(Saved(), saved);
    table().SetRecordCount(0);
    storage.EndUpdate();
    for (int record = 0; record < kRecords; ++record)
        ASSERT_EQ(captions[record].StringRef(), captionOf(record)) << record;
}

} // namespace
} // namespace kelmo
