#include "user-app/calendar/calendar_file_reader.h"
#include "tests/user-app/exchange_test_support.h"
#include "calendar-store/resources/resources.h"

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
        host.uploadTimer = true;
        host.recurringDeletePending = true;
    }
};

TEST_F(UploadTest, TheTickWritesTheCalendarWithItsSectionsAndAnnouncesIt) {
    exchange.CalendarPeredachaTimer();
    EXPECT_FALSE(host.recurringDeletePending);
    EXPECT_FALSE(host.uploadTimer);
    EXPECT_EQ(host.broadcasts, std::vector<std::string>{"IamIzmen"});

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
    exchange.UploadOwnCalendar();
    EXPECT_EQ(Bytes(Upload()), personal->GetBinaryData());
    EXPECT_EQ(host.broadcasts, std::vector<std::string>{"IamIzmen"});
}

TEST_F(UploadTest, AnUnwritableUploadIsRetriedAndNotAnnounced) {
    writeFileAtomically(Upload(), "previous upload");
    ::chmod(Upload().c_str(), 0444);
    exchange.CalendarPeredachaTimer();
    EXPECT_TRUE(host.uploadTimer);
    EXPECT_TRUE(host.broadcasts.empty());
    EXPECT_EQ(Bytes(Upload()), "previous upload");

    exchange.CalendarPeredachaTimer(); // the retry 100 ms later, still read-only
    EXPECT_TRUE(host.uploadTimer);
    EXPECT_TRUE(host.broadcasts.empty());

    ::chmod(Upload().c_str(), 0644);
    exchange.CalendarPeredachaTimer();
    EXPECT_FALSE(host.uploadTimer);
    EXPECT_EQ(host.broadcasts, std::vector<std::string>{"IamIzmen"});
}

TEST_F(UploadTest, AFailedBroadcastIsIgnored) {
    host.broadcastWorks = false;
    exchange.UploadOwnCalendar();
    EXPECT_FALSE(host.uploadTimer);
    EXPECT_EQ(host.broadcasts.size(), 1u);
}

} // namespace
