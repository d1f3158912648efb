/*
 * Checks how the exchange puts the own calendar into its upload file and then announces it by
 * broadcast. The fixture begins a deletion while online, which leaves a recurring delete pending
 * and the upload timer running. A test then calls the timer's handler, or uploads directly, and
 * looks at the bytes of the file, the datagrams sent, and the timer with its interval. A failed
 * write keeps the timer running, whereas a failed broadcast does not.
 */
#include "calendar-store/resources/resources.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "tests/user-app/exchange_test_support.h"

#include <sys/stat.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

class UploadTest : public ExchangeTest {
protected:
    void SetUp() override {
        AddNamedResource(*personal, "WS07");
        AddEvent(*personal, "mine", Variant("WS07"));
        personalView.perPage = 0;
        GoOnline();
        exchange.deletionBegins(true);
        ASSERT_TRUE(exchange.RecurringDeletePending());
        ASSERT_TRUE(UploadTimerEnabled());
    }
};

TEST_F(UploadTest, TheTickWritesTheCalendarWithItsSectionsAndAnnouncesIt) {
    exchange.CalendarPeredachaTimer();
    EXPECT_FALSE(exchange.RecurringDeletePending());
    EXPECT_FALSE(UploadTimerEnabled());
    EXPECT_EQ(port.sent, QStringList{"IamIzmen"});

    const CalendarFileReader file(Upload());
    EXPECT_EQ(file.ResourceSections(), std::vector<std::string>{"WS07"});
    EXPECT_EQ(file.Value("WS07", "Visible"), "Yes");
    EXPECT_EQ(file.ResourcesPerPage(-1), 2);
    EXPECT_TRUE(file.HoldsEvents());
    EXPECT_EQ(Captions(*file.LoadEvents(LoadFallback::WithoutSyncIDField)),
              std::vector<std::string>{"mine"});
}

TEST_F(UploadTest, ACalendarWithoutResourcesGoesAsItsStreamAlone) {
    personal->Resources().Items().Clear();
    // With no resources left there are no sections to add, so the file must match the storage's
    // binary stream byte for byte.
    exchange.UploadOwnCalendar();
    EXPECT_EQ(Bytes(Upload()), personal->GetBinaryData());
    EXPECT_EQ(port.sent, QStringList{"IamIzmen"});
}

TEST_F(UploadTest, AnUnwritableUploadIsRetriedAfterAGrowingPauseNotedOnceAndNotAnnounced) {
    writeFileAtomically(Upload(), "previous upload");
    ::chmod(Upload().c_str(), 0444);
    std::vector<int> pauses;
    for (int attempt = 0; attempt < 12; ++attempt) {
        exchange.CalendarPeredachaTimer();
        EXPECT_TRUE(UploadTimerEnabled());
        pauses.push_back(exchange.uploadTimer().interval());
    }
    // The pause doubles from 100 ms: the ninth is 100 * 256 = 25600, and the tenth would be 51200
    // but is held at 30000.
    EXPECT_EQ(pauses, (std::vector<int>{100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 30000,
                                        30000, 30000}));
    EXPECT_TRUE(port.sent.empty());
    EXPECT_EQ(Bytes(Upload()), "previous upload");
    ASSERT_EQ(host.notes.size(), 1u) << "the failure is shown once";
    EXPECT_TRUE(host.notes[0].starts_with("The own calendar cannot be uploaded")) << host.notes[0];

    ::chmod(Upload().c_str(), 0644);
    exchange.CalendarPeredachaTimer();
    EXPECT_FALSE(UploadTimerEnabled());
    EXPECT_EQ(exchange.uploadTimer().interval(), 100)
        << "the next change goes up 100 ms after it again";
    EXPECT_EQ(host.notes.back(), "") << "the note goes";
    EXPECT_EQ(port.sent, QStringList{"IamIzmen"});

    ::chmod(Upload().c_str(), 0444);
    exchange.CalendarPeredachaTimer();
    EXPECT_EQ(exchange.uploadTimer().interval(), 100) << "a new run of failures starts short";
    // The three notes are the first failure, the empty text that cleared it, and this failure.
    EXPECT_EQ(host.notes.size(), 3u) << "and is shown again";
    ::chmod(Upload().c_str(), 0644);
}

TEST_F(UploadTest, AFailedBroadcastIsIgnored) {
    port.sends = false;
    exchange.UploadOwnCalendar();
    // The fixture left the timer running, so the direct upload itself stops it even though the
    // send fails.
    EXPECT_FALSE(UploadTimerEnabled());
    EXPECT_EQ(port.sent, QStringList{"IamIzmen"});
}

} // namespace
