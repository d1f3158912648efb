// A calendar file as a transit calendar takes it, from the disk or from the
// bytes a download received: the sections after the stream, and the events,
// those of an older schema through the fallback.
#include "calendar-store/stream/stream_error.h"
#include "platform/files/profile_file.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_stream_length.h"
#include "shared-app/calendar/transit_calendar_file.h"
#include "tests/shared-app/calendar_test_support.h"

#include <functional>
#include <optional>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Text in an event's notes that reads like the sections after the stream.
constexpr const char* kSectionLikeNotes = "[ResourcesView]\r\nResourcesPerPage=9\r\n[Mallory]\r\n"
                                          "Rt=W\r\n[EventPresence]\r\nEvents=No\r\n";

// Takes over the store, fills it and hands it back, so a caller can build and write it in one
// expression. The resources come first because the events refer to them by name.
std::unique_ptr<TSchedulerStorage> Office(std::unique_ptr<TSchedulerStorage> store) {
    AddNamedResource(*store, "Ann");
    AddNamedResource(*store, "Bob");
    // These notes lie inside the stream. A reader that searched the whole file for sections would
    // find Mallory, 9 resources per page and Events=No, and fail the checks in ExpectCalendar.
    AddEvent(*store, "Ann's", Variant("Ann"))->SetMessage(kSectionLikeNotes);
    AddEvent(*store, "Bob's", Variant("Bob"));
    return store;
}

struct Expected {
    std::vector<std::string> sections;
    int perPage;
    std::string annRights;
    // nullopt: the file holds no events.
    std::optional<std::vector<std::string>> captions;
};

void ExpectCalendar(const TransitCalendarFile& calendar, const Expected& expected) {
    EXPECT_EQ(calendar.file.ResourceSections(), expected.sections);
    // The argument is the fallback for a file without the value, which is why the case without
    // sections expects 1 although 3 was passed to the writer.
    EXPECT_EQ(calendar.file.ResourcesPerPage(1), expected.perPage);
    EXPECT_EQ(calendar.file.Value("Ann", "Rt"), expected.annRights);
    // This has to be an ASSERT: it leaves the function before a null events could be dereferenced
    // below.
    ASSERT_EQ(calendar.events != nullptr, expected.captions.has_value());
    if (expected.captions) {
        EXPECT_EQ(Captions(*calendar.events), *expected.captions);
        // Events read through the older schema must still end up in a store with today's full set
        // of fields.
        EXPECT_EQ(calendar.events->GetFieldCount(), MakeProgramStore()->GetFieldCount());
    }
}

TEST(TransitCalendarFileTest, TheDiskAndTheReceivedBytesGiveTheSameCalendar) {
    const std::vector<std::string> both = {"Ann's", "Bob's"};
    const std::vector<ResourceRights> rights = {{"Ann", "W", "11"}, {"Bob", "R", "22"}};
    const struct {
        const char* what;
        std::function<void(const std::string& path)> write;
        Expected expected;
    } cases[] = {
        {"today's schema",
         [&](const std::string& path) {
             // The notes of Ann's event go into the stream, while 3 and the rights go into the
             // sections after it.
             WriteCalendarFile(path, *Office(MakeProgramStore()), 3, true, rights);
         },
         {{"Ann", "Bob"}, 3, "W", both}},
        {"the schema before SyncIDField",
         [&](const std::string& path) {
             WriteCalendarFile(path, *Office(OlderStore("SyncIDField")), 4, true, rights);
         },
         {{"Ann", "Bob"}, 4, "W", both}},
        {"a stream without sections",
         [](const std::string& path) {
             WriteCalendarFile(path, *Office(MakeProgramStore()), 3, false);
         },
         {{}, 1, "", both}},
        {"events said to be absent though the stream holds them",
         [](const std::string& path) {
             WriteCalendarFile(path, *Office(MakeProgramStore()), 2, true);
             // CalendarStreamLength tells ProfileFile where the stream ends, so the key is changed
             // in the sections and the stream keeps its events. The expected captions are nullopt
             // because the key decides, not the stream.
             ProfileFile(path, CalendarStreamLength).writeString("EventPresence", "Events", "No");
         },
         {{"Ann", "Bob"}, 2, "", std::nullopt}},
    };
    TestFolder folder;
    const std::string path = folder.File("kelmoschLAN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(path);
        {
            SCOPED_TRACE("from the disk");
            ExpectCalendar(TransitCalendarFile(path), c.expected);
        }
        {
            SCOPED_TRACE("from the bytes");
            // The file at path is unchanged since the check above, so both ways of loading are
            // held to the same expectation.
            ExpectCalendar(TransitCalendarFile(path, Bytes(path)), c.expected);
        }
    }
}

TEST(TransitCalendarFileTest, WhatNeitherSchemaReadsIsNoCalendar) {
    TestFolder folder;
    const std::string path = folder.File("kelmoschLAN");
    WriteCalendarFile(path, *Office(MakeProgramStore()), 3, true);
    const std::string whole = Bytes(path);
    const std::size_t streamLength = CalendarStreamLength(whole);
    // The older schema already lacks SyncIDField. Deleting one more field leaves a stream that
    // fits neither today's schema nor the fallback.
    std::unique_ptr<TSchedulerStorage> foreign = OlderStore("SyncIDField");
    foreign->CustomFields().Delete(0);
    AddEvent(*foreign, "unreadable");

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the stream, sections kept",
         whole.substr(0, streamLength / 2) + whole.substr(streamLength)},
        {"one byte short of the stream", whole.substr(0, streamLength - 1)},
        {"text", "[Ann]\r\nVisible=Yes\r\n"},
        {"a schema without two fields", foreign->GetBinaryData()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file at path still holds a whole calendar, so the error can come only from the bytes
        // passed in.
        EXPECT_THROW(TransitCalendarFile(path, c.bytes), StreamError);
    }
    // A try block instead of EXPECT_THROW, because the message counts too: it must begin with
    // "Cannot open file", which tells a missing file from a damaged one under the same exception
    // type.
    try {
        TransitCalendarFile(folder.File("missing"));
        ADD_FAILURE() << "a missing file loads";
    } catch (const StreamError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot open file", 0), 0u) << error.what();
    }
}

} // namespace
