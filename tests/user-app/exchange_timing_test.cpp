// The exchange's timing without a window: what a received calendar waits
// for, and when the personal calendar goes up.
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/transit_calendar_file.h"
#include "tests/shared-app/calendar_files.h"
#include "tests/user-app/exchange_test_support.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {

class TimingTest : public ExchangeTest {
protected:
    void SetUp() override {
        AddNamedResource(*personal, "WS07");
        AddEvent(*personal, "own change", Variant("WS07"));
    }
    // The manager publishes and the download lands in "kelmoschLAN".
    void Publish(const std::string& caption, bool groupOnly = false, const std::string& rt = "W") {
        exchange.publicationAnnounced(groupOnly);
        writeCalendarFile(Received(), {{caption, "WS07"}, {"Anna's visit", "Anna"}}, rt);
        exchange.downloadEnded(true);
    }
    std::vector<std::string> Uploaded() const {
        return Captions(*CalendarFileReader(Upload()).LoadEvents(LoadFallback::WithoutSyncIDField));
    }
};

TEST_F(TimingTest, ADownloadIsLoadedAtOnceOutsideAnEdit) {
    Publish("review");
    EXPECT_EQ(Captions(*personal), std::vector<std::string>{"review"});
    EXPECT_EQ(Captions(*group), (std::vector<std::string>{"review", "Anna's visit"}));
    EXPECT_EQ(host.receivedCalendarsLoaded, 1);
    EXPECT_FALSE(exchange.GroupReloadPending());
}

// The calendars published during an edit were made before its change: while
// online the change goes up first and stays in the personal calendar, which
// follows the received one only when it can no longer be written (the manager
// refuses that user's uploads) or offline (nothing goes up).
TEST_F(TimingTest, APublicationDuringAnEditIsLoadedOnceWhenTheEditEndsAfterTheChangeWentUp) {
    struct Case {
        const char* what;
        bool online;
        const char* mergedLast; // a merge of users' changes announced before the end
        const char* rt;
        std::vector<std::string> personal;
    };
    const std::vector<Case> cases{
        {"offline", false, nullptr, "W", {"review"}},
        {"a publication", true, nullptr, "W", {"own change"}},
        {"a merge announced last", true, "second review", "W", {"own change"}},
        {"the right to write taken away", true, nullptr, "R", {"review"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        personal->Clear();
        AddEvent(*personal, "own change", Variant("WS07"));
        std::filesystem::remove(Upload());
        if (c.online)
            GoOnline();
        exchange.editBegan();
        Publish("review", false, c.rt);
        if (c.mergedLast)
            Publish(c.mergedLast, true, c.rt);
        EXPECT_TRUE(exchange.GroupReloadPending());
        EXPECT_EQ(Captions(*personal), std::vector<std::string>{"own change"})
            << "not during the edit";
        EXPECT_EQ(host.receivedCalendarsLoaded, 0);

        exchange.editEnded();
        EXPECT_FALSE(exchange.EventEditing());
        EXPECT_FALSE(exchange.GroupReloadPending());
        EXPECT_FALSE(exchange.MergedUpdateReceived());
        EXPECT_EQ(Captions(*group), (std::vector<std::string>{
                                        c.mergedLast ? c.mergedLast : "review", "Anna's visit"}));
        EXPECT_EQ(Captions(*personal), c.personal);
        EXPECT_FALSE(UploadTimerEnabled()) << "nothing more goes up";
        if (c.online) {
            EXPECT_EQ(port.sent, QStringList{"IamIzmen"}) << "at once, before the reload";
            EXPECT_EQ(Uploaded(), std::vector<std::string>{"own change"});
        } else {
            EXPECT_TRUE(port.sent.empty());
            EXPECT_FALSE(std::filesystem::exists(Upload()));
        }
        port.sent.clear();
    }
}

TEST_F(TimingTest, AnEditEndedOfflineOrDroppedUploadsNothing) {
    exchange.editBegan();
    exchange.editEnded();
    EXPECT_FALSE(UploadTimerEnabled()) << "offline";
    EXPECT_FALSE(exchange.personalCalendarChanged());

    GoOnline();
    exchange.editBegan();
    Publish("review");
    exchange.editDropped(); // the window went to the tray during a drag
    EXPECT_FALSE(exchange.EventEditing());
    EXPECT_FALSE(UploadTimerEnabled());
    EXPECT_TRUE(exchange.GroupReloadPending()) << "the next download's end or edit's end loads";
    exchange.downloadEnded(true);
    EXPECT_EQ(Captions(*personal), std::vector<std::string>{"review"});
}

TEST_F(TimingTest, AGroupEditHoldsBackOnlyTheDistributionThatArrivesDuringIt) {
    exchange.groupEditBegan();
    exchange.groupEditEnded();
    EXPECT_EQ(Captions(*personal), std::vector<std::string>{"own change"})
        << "nothing arrived: nothing is distributed";

    exchange.groupEditBegan();
    Publish("review");
    EXPECT_EQ(ResourceNames(*transit), (std::vector<std::string>{"WS07", "Anna"}))
        << "loaded into the transit calendar";
    EXPECT_EQ(group->GetEventCount(), 0) << "but not distributed";
    exchange.groupEditEnded();
    EXPECT_EQ(Captions(*group), (std::vector<std::string>{"review", "Anna's visit"}));
    EXPECT_EQ(Captions(*personal), std::vector<std::string>{"review"});
}

// A download hands on the calendar it loaded to check it, and that one is
// taken in, once: the file is not read again. The file is changed behind
// the exchange's back, which only a reading of it shows.
TEST_F(TimingTest, TheCalendarADownloadLoadedIsTakenInOnceWithoutReadingTheFile) {
    const struct {
        const char* what;
        bool duringEdit;
        bool laterDownloadHandsNothing;
        const char* taken;
    } cases[] = {
        {"outside an edit", false, false, "as downloaded"},
        {"at the end of an edit", true, false, "as downloaded"},
        {"a later download without it", true, true, "read again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeCalendarFile(Received(), {{"as downloaded", "WS07"}});
        auto loaded = std::make_unique<TransitCalendarFile>(Received());
        writeCalendarFile(Received(), {{"read again", "WS07"}});
        if (c.duringEdit)
            exchange.editBegan();
        exchange.publicationAnnounced(false);
        exchange.downloadEnded(true, std::move(loaded));
        if (c.laterDownloadHandsNothing)
            exchange.downloadEnded(true);
        if (c.duringEdit)
            exchange.editEnded();
        EXPECT_EQ(Captions(*group), std::vector<std::string>{c.taken});

        exchange.downloadEnded(false); // the old file is loaded again: now read
        EXPECT_EQ(Captions(*group), std::vector<std::string>{"read again"});
    }
}

TEST_F(TimingTest, DeletionsWhileOnlineAreUploaded) {
    exchange.deletionBegins(false);
    EXPECT_FALSE(UploadTimerEnabled()) << "offline";
    GoOnline();
    exchange.eventDeleted();
    EXPECT_FALSE(UploadTimerEnabled()) << "a deletion notice alone starts nothing";

    struct Case {
        bool recurring;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        exchange.deletionBegins(c.recurring);
        EXPECT_EQ(exchange.RecurringDeletePending(), c.recurring);
        EXPECT_TRUE(UploadTimerEnabled());
        exchange.uploadTimer().setEnabled(false);
        exchange.eventDeleted(); // the store deletes the series' events
        EXPECT_EQ(UploadTimerEnabled(), c.recurring);
        exchange.CalendarPeredachaTimer();
        EXPECT_FALSE(exchange.RecurringDeletePending()) << "the upload clears it";
        EXPECT_EQ(port.sent.takeLast(), "IamIzmen");
    }
}

} // namespace
