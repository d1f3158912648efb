/*
 * Takes calendars through real files and back: a binary stream with the events, then text sections
 * for the resources per page, the presence of events and each resource. A test writes one store to
 * a file, opens the file into another and compares captions, resource names and the view's page
 * size. Opening replaces what the store held, so several tests first fill it with something else.
 * A failed open must leave the store as it was, and a failed write the old file. The last test
 * checks how the end of the stream is found, on which the split between stream and sections rests.
 */
#include "calendar-store/resources/resources.h"
#include "calendar-store/stream/stream_error.h"
#include "platform/files/profile_file.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_stream_length.h"
#include "shared-app/calendar/open_calendar_file.h"
#include "tests/shared-app/calendar_test_support.h"

#include <sys/stat.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The personal calendar of the user "WS07", its view and a folder for files.
class CalendarFileTest : public testing::Test {
protected:
    // Opening a file leaves the store with the resource of this name alone; resources of other
    // names in the file are not taken over.
    const std::string myName = "WS07";
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    RecordingView view;
    TestFolder folder;
    // Initialised from folder, so it has to stay below it.
    std::string path = folder.File("calendar.kcf");

    // A calendar that holds something else, so that a replacement shows.
    void FillPrevious() {
        AddNamedResource(*store, "previous");
        AddEvent(*store, "previous event");
    }

    void Open(const std::string& file) { OpenCalendarFile(file, myName, *store, view); }

    void SetEvents(const std::string& value) {
        // CalendarStreamLength tells the profile file where the stream ends, so that the value is
        // changed in the text behind it and the events' bytes stay as they are.
        ProfileFile file(path, CalendarStreamLength);
        file.writeString("EventPresence", "Events", value);
    }
};

TEST_F(CalendarFileTest, ThreeEventsAndTheOwnResourceGoRoundTheFile) {
    std::unique_ptr<TSchedulerStorage> saved = MakeProgramStore();
    AddNamedResource(*saved, myName);
    for (const char* caption : {"one", "two", "three"})
        AddEvent(*saved, caption, Variant(myName));
    WriteCalendarFile(path, *saved, 1, true);

    const std::string bytes = Bytes(path);
    const std::string stream = saved->GetBinaryData();
    // Asserted, because substr() below would throw if the file were shorter than the stream. The
    // sections start with a line break of their own, which puts the first header at the start of a
    // line.
    ASSERT_EQ(bytes.compare(0, stream.size(), stream), 0);
    EXPECT_EQ(bytes.substr(stream.size()), "\r\n[ResourcesView]\r\nResourcesPerPage=1\r\n"
                                           "[EventPresence]\r\nEvents=Yes\r\n"
                                           "[WS07]\r\nVisible=Yes\r\n");

    // The save commands write the stream and then the sections into it.
    const std::string twoSteps = folder.File("two_steps.kcf");
    WriteCalendarFile(twoSteps, *saved, 1, false);
    WriteCalendarSections(twoSteps, *saved, 1);
    EXPECT_EQ(Bytes(twoSteps), bytes);

    FillPrevious();
    // Differs from the 1 in the file, so that the value read from there shows.
    view.perPage = 3;
    Open(path);
    EXPECT_EQ(Captions(*store), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(ResourceNames(*store), std::vector<std::string>{myName});
    EXPECT_EQ(view.perPage, 1);
    EXPECT_TRUE(store->GetEvent(0)->IsSharedWithResource(Variant(myName)));
}

TEST_F(CalendarFileTest, NoResourcesPerPageIsWrittenAsTwoAndOpenedAsTwo) {
    AddNamedResource(*store, myName);
    WriteCalendarFile(path, *store, 0, true);
    // The 0 is replaced when writing, not when reading: -1 would come back if the file held no
    // number.
    EXPECT_EQ(CalendarFileReader(path).ResourcesPerPage(-1), 2);

    view.perPage = 0;
    Open("");
    EXPECT_EQ(view.perPage, 2);
    EXPECT_EQ(ResourceNames(*store), std::vector<std::string>{myName}); // nothing read
}

TEST_F(CalendarFileTest, EventsNoLoadsNoEventsThoughAWholeStreamIsThere) {
    std::unique_ptr<TSchedulerStorage> saved = MakeProgramStore();
    AddNamedResource(*saved, myName);
    AddEvent(*saved, "kept out", Variant(myName));
    WriteCalendarFile(path, *saved, 1, true);
    // The stream with its event is still complete in the file; this one value decides that it is
    // not loaded.
    SetEvents("No");

    FillPrevious();
    Open(path);
    EXPECT_EQ(store->GetEventCount(), 0);
    EXPECT_EQ(ResourceNames(*store), std::vector<std::string>{myName});

    SetEvents("yes"); // not exactly "Yes": still no events
    Open(path);
    EXPECT_EQ(store->GetEventCount(), 0);
}

TEST_F(CalendarFileTest, AStreamOnlyFileLoadsItsEventsAndGetsTheOwnResource) {
    std::unique_ptr<TSchedulerStorage> saved = MakeProgramStore();
    AddEvent(*saved, "alone");
    // Without sections there is no Events value at all. That counts as having events, unlike "No",
    // and the own resource is added although the file names none.
    WriteCalendarFile(path, *saved, 1, false);

    FillPrevious();
    view.perPage = 0;
    Open(path);
    EXPECT_EQ(Captions(*store), std::vector<std::string>{"alone"});
    EXPECT_EQ(ResourceNames(*store), std::vector<std::string>{myName});
    EXPECT_EQ(view.perPage, 2);
}

TEST_F(CalendarFileTest, AnotherUsersFileGivesTheOwnResourceOnly) {
    std::unique_ptr<TSchedulerStorage> saved = MakeProgramStore();
    AddNamedResource(*saved, "Bob");
    AddEvent(*saved, "Bob's", Variant("Bob"));
    // The file says 1 resource per page, but that number is taken over only when a visible
    // resource was read, and Bob's is skipped. His event is loaded all the same.
    WriteCalendarFile(path, *saved, 1, true);

    view.perPage = 4;
    Open(path);
    EXPECT_EQ(ResourceNames(*store), std::vector<std::string>{myName});
    EXPECT_EQ(Captions(*store), std::vector<std::string>{"Bob's"});
    EXPECT_EQ(view.perPage, 4); // no visible resource was read
}

TEST_F(CalendarFileTest, AHiddenOwnResourceCountsNothing) {
    // The resource is read and stays hidden, so the 1 in the file is ignored just as if no
    // resource had been found.
    AddNamedResource(*store, myName)->SetVisible(false);
    WriteCalendarFile(path, *store, 1, true);

    view.perPage = 3;
    Open(path);
    ASSERT_EQ(store->GetResourceCount(), 1);
    EXPECT_FALSE(store->Resources().Items().GetItem(0)->Visible());
    EXPECT_EQ(view.perPage, 3);
}

TEST_F(CalendarFileTest, AFileWithoutIDDOpensThroughTheFallbackAndSavesTheWholeSchema) {
    // This store has no IDD field, so its stream does not fit today's schema and needs the second
    // way of loading.
    std::unique_ptr<TSchedulerStorage> older = OlderStore("IDD");
    TSchedulerEvent* event = AddEvent(*older, "from before IDD", Variant(myName));
    event->SetCustomFieldValueByName("FThrough", Variant("SMTP"));
    WriteCalendarFile(path, *older, 1, false);
    WriteCalendarSections(path, *older, 1);

    Open(path);
    ASSERT_EQ(store->GetEventCount(), 1);
    const TSchedulerEvent& loaded = *store->GetEvent(0);
    EXPECT_EQ(loaded.Caption(), "from before IDD");
    EXPECT_EQ(loaded.GetCustomFieldValueByName("FThrough").ToString(), "SMTP");
    EXPECT_TRUE(loaded.GetCustomFieldValueByName("IDD").IsNull());
    // The store keeps today's full schema after loading the older file: 30 fields, with IDD as the
    // last at index 29, counted from 0.
    EXPECT_EQ(store->GetFieldCount(), 30);
    EXPECT_EQ(store->GetFieldByName("IDD")->Index(), 29);

    // Saved again, it is read by a store of today's schema at once.
    const std::string again = folder.File("again.kcf");
    WriteCalendarFile(again, *store, 1, true);
    std::unique_ptr<TSchedulerStorage> fresh = MakeProgramStore();
    // Loads directly, without the fallback, so it works only if the saved stream has the whole
    // schema. The sections behind the stream do not disturb it.
    fresh->SetBinaryData(Bytes(again));
    EXPECT_EQ(Captions(*fresh), std::vector<std::string>{"from before IDD"});
}

TEST_F(CalendarFileTest, AFileThatCannotBeReadLeavesTheCalendarAsItWas) {
    FillPrevious();
    const auto expectKept = [&] {
        EXPECT_EQ(Captions(*store), std::vector<std::string>{"previous event"});
        EXPECT_EQ(ResourceNames(*store), std::vector<std::string>{"previous"});
    };

    // EXPECT_THROW checks the type alone; the inner catch compares the message and throws the
    // error on.
    EXPECT_THROW(
        {
            try {
                Open(folder.File("missing.kcf"));
            } catch (const StreamError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "Cannot open file " + folder.File("missing.kcf"));
                throw;
            }
        },
        StreamError);
    expectKept();

    // Sections without a stream are no calendar. The file has to be refused before the store is
    // emptied.
    writeFileAtomically(path, "[WS07]\r\nVisible=Yes\r\nplain text, no calendar\r\n");
    EXPECT_THROW(Open(path), StreamError);
    expectKept();
}

// Text inside an event is never taken for a section, neither by the reader
// nor by the writer, which leaves the stream's bytes as they are.
TEST_F(CalendarFileTest, SectionTextInsideAnEventStaysEventText) {
    // These lines look just like real sections with other values: 9 per page, no events, hidden.
    // If one were taken for a section, the checks below would show it.
    const std::string message = "note\r\n[ResourcesView]\r\nResourcesPerPage=9\r\n"
                                "[EventPresence]\r\nEvents=No\r\n[WS07]\r\nVisible=No\r\n";
    std::unique_ptr<TSchedulerStorage> saved = MakeProgramStore();
    AddNamedResource(*saved, myName);
    AddEvent(*saved, "with sections inside")->SetMessage(message);
    WriteCalendarFile(path, *saved, 1, false);
    const std::string stream = Bytes(path);
    WriteCalendarSections(path, *saved, 3);
    // The second call meets sections that are already there and has to change them behind the
    // stream, not inside it.
    WriteCalendarSections(path, *saved, 3);
    EXPECT_EQ(Bytes(path).compare(0, stream.size(), stream), 0);

    Open(path);
    ASSERT_EQ(store->GetEventCount(), 1);
    EXPECT_EQ(store->GetEvent(0)->Message(), message);
    EXPECT_TRUE(store->Resources().Items().GetItem(0)->Visible());
    EXPECT_EQ(view.perPage, 1); // 3 asked, one visible resource: unchanged
}

TEST_F(CalendarFileTest, TheManagersRightsFollowEachResourceInItsSection) {
    AddNamedResource(*store, "Ann");
    AddNamedResource(*store, "Bob")->SetVisible(false);
    // The rights are matched by name without regard to case, so "bob" reaches Bob, and the
    // sections follow the store's order, not that of the list. An empty right is still written, as
    // "Rt=". With no stream in the file, the text starts at the first byte and Events is No.
    WriteCalendarSections(path, *store, 2, {{"bob", "R", "22"}, {"Ann", "", "11"}});
    const std::string bytes = Bytes(path);
    EXPECT_EQ(bytes, "[ResourcesView]\r\nResourcesPerPage=2\r\n[EventPresence]\r\nEvents=No\r\n"
                     "[Ann]\r\nVisible=Yes\r\nRt=\r\nSW=11\r\n"
                     "[Bob]\r\nVisible=No\r\nRt=R\r\nSW=22\r\n");
}

TEST_F(CalendarFileTest, AFailedWriteKeepsTheOldFile) {
    writeFileAtomically(path, "old");
    ::chmod(path.c_str(), 0444);
    AddNamedResource(*store, myName);
    // Forty arrays, each inside the next, are more than the stream can hold. The write then fails
    // because of the value, though the file itself could be written.
    Variant deep = Variant::Null();
    for (int i = 0; i < 40; ++i)
        deep = Variant::Array({deep});
    const struct {
        const char* what;
        std::string file;
        std::string error;
    } cases[] = {
        {"a read-only file", path, "Cannot create file " + path},
        {"a missing folder", folder.File("missing/calendar.kcf"),
         "Cannot create file " + folder.File("missing/calendar.kcf")},
        {"a value that cannot be written", folder.File("other.kcf"), "Stream write error"},
    };
    writeFileAtomically(folder.File("other.kcf"), "old");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Added for the last case only: once the store holds this value each write of it fails,
        // which would hide the file errors expected before.
        if (c.error == "Stream write error")
            store->DataController().SetValue(AddEvent(*store, "deep")->RecordIndex(), 9, deep);
        for (bool withSections : {true, false}) {
            try {
                WriteCalendarFile(c.file, *store, 1, withSections);
                ADD_FAILURE() << "replaced";
            } catch (const StreamError& error) {
                EXPECT_EQ(std::string(error.what()), c.error);
            }
        }
    }
    EXPECT_EQ(Bytes(path), "old");
    EXPECT_EQ(Bytes(folder.File("other.kcf")), "old");
    // The two entries are calendar.kcf and other.kcf; a leftover from an unfinished write would
    // make a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file is left";
}

TEST_F(CalendarFileTest, ClearCalendarEmptiesEventsAndResources) {
    FillPrevious();
    // Created after the filling, so it counts the clearing alone. Events and resources go in one
    // step with a single notice.
    ReplacedNotices replaced(*store);
    ClearCalendar(*store);
    EXPECT_EQ(store->GetEventCount(), 0);
    EXPECT_EQ(store->GetResourceCount(), 0);
    EXPECT_EQ(replaced.count, 1);
}

TEST(CalendarStreamLengthTest, EndsWhereTheStreamEnds) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    // The text inside the event must not be taken for the end of the stream.
    AddEvent(*store, "one")->SetMessage("[ResourcesView]\r\n");
    const std::string stream = store->GetBinaryData();
    // A stream without this field differs from today's schema, yet its end has to be found as
    // well.
    const std::string older = [] {
        std::unique_ptr<TSchedulerStorage> older = OlderStore("SyncIDField");
        AddEvent(*older, "older");
        return older->GetBinaryData();
    }();
    const std::string empty = MakeProgramStore()->GetBinaryData();
    const std::string text = "[ResourcesView]\r\nResourcesPerPage=1\r\n";

    // The length is not a check of the content. A stream cut by 3 bytes counts as stream up to its
    // last byte, so none of its remains are read as sections, while plain text and a piece of 10
    // bytes give 0.
    const struct {
        std::string bytes;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {text, 0},
        {stream, stream.size()},
        {stream + "\r\n" + text, stream.size()},
        {empty + text, empty.size()},
        {older + text, older.size()},
        {stream.substr(0, stream.size() - 3), stream.size() - 3}, // damaged: all of it
        {stream.substr(0, 10), 0},                                // too short to be one
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarStreamLength(c.bytes), c.length) << c.bytes.size();
}

} // namespace
