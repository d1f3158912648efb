/*
 * Writes calendar files where the exchange looks for them, loads them and checks the transit store
 * and what the host was told. LoadReceivedCalendar takes resources, events and the user's own
 * rights from the received file; LoadTransitCalendar takes the user's upload and leaves the rights
 * alone; ReloadReceivedCalendar also distributes the result to the personal and group stores. A
 * file has to be written before a load that expects data, and writing again replaces it to stage a
 * second load.
 */
#include "calendar-store/stream/stream_error.h"
#include "platform/files/profile_file.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "tests/user-app/exchange_test_support.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {

class ExchangeLoadTest : public ExchangeTest {
protected:
    // A group calendar as the manager publishes it: one event per user and
    // every user's rights.
    void Publish(const std::vector<ResourceRights>& rights, const std::string& file) {
        std::unique_ptr<TSchedulerStorage> published = MakeProgramStore();
        for (const ResourceRights& row : rights) {
            AddNamedResource(*published, row.name);
            AddEvent(*published, row.name + "'s event", Variant(row.name));
        }
        // The rights are handed over beside the store. The store lists a resource for each row,
        // whatever its SW value; which of them are shown is decided at loading.
        WriteCalendarFile(file, *published, 1, true, rights);
    }
};

TEST_F(ExchangeLoadTest, SWDecidesWhoIsShownButTheOwnSectionAlwaysIs) {
    // A row is name, Rt, SW. Ann's 11 shows her; Bob's 22 and Cid's empty value hide them; WS07
    // also has 22 but stays as the own section.
    Publish({{"Ann", "W", "11"}, {"WS07", "W", "22"}, {"Bob", "R", "22"}, {"Cid", "W", ""}},
            Received());
    exchange.LoadReceivedCalendar();

    EXPECT_EQ(ResourceNames(*transit), (std::vector<std::string>{"Ann", "WS07"}));
    // Hiding a section drops its resource and not its events: four rows gave four events, and all
    // four are loaded.
    EXPECT_EQ(transit->GetEventCount(), 4);
    EXPECT_TRUE(host.myResourceWritable);
    EXPECT_TRUE(host.eventOperations);
    EXPECT_TRUE(host.readWriteLit);
    EXPECT_EQ(host.buttons.size(), 9u);
    EXPECT_EQ(host.EnabledButtons(), 9);
}

TEST_F(ExchangeLoadTest, ReadRightsMakeThePersonalCalendarReadOnly) {
    // Starts writable, so the false expected below can come only from the load.
    host.myResourceWritable = true;
    Publish({{"WS07", "R", "11"}}, Received());
    exchange.LoadReceivedCalendar();
    EXPECT_FALSE(host.myResourceWritable);
    EXPECT_FALSE(host.eventOperations);
    EXPECT_FALSE(host.readWriteLit);
    EXPECT_EQ(host.EnabledButtons(), 0);
    // The string grows with each call, so a single R also shows that the right was applied once.
    EXPECT_EQ(host.rightsApplied, "R");
}

TEST_F(ExchangeLoadTest, WritableOnTheGroupTabLightsReadOnly) {
    // The active page decides only what the indicator shows; the flag and the nine buttons follow
    // the right itself.
    host.myResourcePageActive = false;
    exchange.SetMyResourceWritable();
    EXPECT_TRUE(host.myResourceWritable);
    EXPECT_FALSE(host.readWriteLit);
    EXPECT_EQ(host.EnabledButtons(), 9);
}

TEST_F(ExchangeLoadTest, OwnRightsComeFromTheReceivedFileOnly) {
    exchange.ApplyOwnRights(); // no file: nothing changes
    EXPECT_TRUE(host.buttons.empty());
    EXPECT_EQ(host.rightsApplied, "");

    // Ann's R stands first, so taking the first row instead of the own one would leave the flag
    // false.
    Publish({{"Ann", "R", "11"}, {"WS07", "W", "11"}}, Received());
    exchange.ApplyOwnRights();
    EXPECT_TRUE(host.myResourceWritable);

    Publish({{"WS07", "", "11"}}, Received());
    exchange.ApplyOwnRights(); // no Rt value: no change
    EXPECT_TRUE(host.myResourceWritable);
    // Still one W: for the empty value the host was not told of any right.
    EXPECT_EQ(host.rightsApplied, "W");
}

TEST_F(ExchangeLoadTest, TheOwnUploadGivesEverySectionAResourceAndNoRights) {
    // In a received calendar, SW 22 would hide Bob and W would make WS07 writable; in an upload
    // neither has an effect.
    Publish({{"WS07", "W", "22"}, {"Bob", "R", "22"}}, Upload());
    exchange.LoadTransitCalendar();
    EXPECT_EQ(ResourceNames(*transit), (std::vector<std::string>{"WS07", "Bob"}));
    EXPECT_FALSE(host.myResourceWritable);
    EXPECT_TRUE(host.buttons.empty());
    EXPECT_EQ(host.rightsApplied, "");
}

TEST_F(ExchangeLoadTest, AnUploadWithoutSyncIDFieldLoadsThroughTheFallback) {
    std::unique_ptr<TSchedulerStorage> older = OlderStore("SyncIDField");
    AddNamedResource(*older, "WS07");
    TSchedulerEvent* event = AddEvent(*older, "before SyncIDField", Variant("WS07"));
    event->SetCustomFieldValueByName("FcbEmail", Variant("Yes"));
    event->SetCustomFieldValueByName("IDD", Variant("7"));
    WriteCalendarFile(Upload(), *older, 1, true);

    exchange.LoadTransitCalendar();
    ASSERT_EQ(transit->GetEventCount(), 1);
    const TSchedulerEvent& loaded = *transit->GetEvent(0);
    // The absent field must come back null while the others keep their values, which would fail if
    // the remaining fields were read one place off.
    EXPECT_TRUE(loaded.GetCustomFieldValueByName("SyncIDField").IsNull());
    EXPECT_EQ(loaded.GetCustomFieldValueByName("FcbEmail").ToString(), "Yes");
    EXPECT_EQ(loaded.GetCustomFieldValueByName("IDD").ToString(), "7");
    // The transit store keeps its own set of fields after the fallback, so the data saved from it
    // below has the current schema again.
    EXPECT_EQ(transit->GetFieldByName("SyncIDField")->Index(), 17);

    // Saved from that store, the calendar is read afresh without a fallback.
    std::unique_ptr<TSchedulerStorage> fresh = MakeProgramStore();
    fresh->SetBinaryData(transit->GetBinaryData());
    EXPECT_EQ(fresh->GetEvent(0)->GetCustomFieldValueByName("FcbEmail").ToString(), "Yes");
}

// A calendar of a schema that neither reading accepts, with rights that
// would make the calendar writable: none of it is taken.
TEST_F(ExchangeLoadTest, ACalendarThatCannotBeReadChangesNothing) {
    // A good load comes first, so that there is a known state to keep: two resources, two events
    // and no right to write.
    Publish({{"WS07", "R", "11"}, {"Ann", "W", "11"}}, Received());
    exchange.LoadReceivedCalendar();
    host.buttons.clear();

    std::unique_ptr<TSchedulerStorage> foreign = OlderStore("SyncIDField");
    // With a second field gone, the schema fits neither the current one nor the one the fallback
    // accepts.
    foreign->CustomFields().Delete(0);
    AddNamedResource(*foreign, "WS07");
    AddEvent(*foreign, "unreadable", Variant("WS07"));
    WriteCalendarFile(Received(), *foreign, 1, true, {{"WS07", "W", "11"}});

    EXPECT_THROW(exchange.LoadReceivedCalendar(), StreamError);
    EXPECT_TRUE(transitView.enabled) << "the failed load gives the view back";
    EXPECT_EQ(ResourceNames(*transit), (std::vector<std::string>{"WS07", "Ann"}));
    EXPECT_EQ(transit->GetEventCount(), 2);
    EXPECT_TRUE(host.buttons.empty());
    EXPECT_FALSE(host.myResourceWritable);
}

TEST_F(ExchangeLoadTest, AReloadDisablesTheTransitViewAndDistributes) {
    EXPECT_FALSE(exchange.ReloadReceivedCalendar()) << "nothing received yet";
    // Without a file the call returns before it touches the view's selection.
    EXPECT_EQ(transitView.selectionClears, 0);

    Publish({{"WS07", "W", "11"}}, Received());
    EXPECT_TRUE(exchange.ReloadReceivedCalendar());
    EXPECT_EQ(transitView.selectionClears, 1);
    EXPECT_TRUE(transitView.enabled);
    EXPECT_EQ(Captions(*personal), std::vector<std::string>{"WS07's event"});
    EXPECT_EQ(Captions(*group), std::vector<std::string>{"WS07's event"});
}

TEST_F(ExchangeLoadTest, TheOwnResourceIsAddedOnce) {
    exchange.AddOwnResource();
    EXPECT_EQ(ResourceNames(*personal), std::vector<std::string>{"WS07"});
    // The resource ID is the name itself, the same value the own events carry as their resource.
    EXPECT_TRUE(VarEquals(personal->GetResourceID(0), Variant("WS07")));
    EXPECT_EQ(personalView.refreshes, 1);
}

} // namespace
