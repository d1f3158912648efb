/*
 * Fills the transit store by hand, runs DistributeTransitCalendar once and compares what arrives
 * in the other two stores. The group store is expected to end up with the transit store's
 * resources and events, the personal store with only the events that belong to WS07, in reverse
 * order. Two conditions set beforehand change this: an announced merge spares the personal store,
 * and an open group edit stops the whole distribution. The series tests also check that copied
 * patterns and exceptions refer to each other within their new store.
 */
#include "tests/calendar-store/series_test_support.h"
#include "tests/user-app/exchange_test_support.h"

using namespace kelmo;
using namespace kelmo::test;

namespace {

class DistributionTest : public ExchangeTest {
protected:
    // Equals RecordingHost's default myName, by which the exchange recognises the user's own
    // events and resource; the two have to change together.
    const Variant own{"WS07"};
    const Variant shared = Variant::Array({Variant("WS07"), Variant("Bob")});

    // A weekly series of the own resource with one moved occurrence.
    TSchedulerEvent* AddSeries(TSchedulerStorage& store) {
        // The pattern goes in first because the exception's ParentID is taken from the pattern's
        // ID. Both carry the own resource, so they travel together unless a test reassigns one
        // afterwards.
        TSchedulerEvent* pattern = AddEvent(store, "weekly", own);
        pattern->SetEventType(etPattern);
        TSchedulerEvent* exception = AddEvent(store, "moved", own, 45427.5);
        exception->SetEventType(etException);
        exception->SetRecurrenceIndex(1);
        exception->SetParentID(pattern->ID());
        return pattern;
    }

    // Returns the first match in store order, or nullptr, so a caption has to be unique within the
    // store for the result to be unambiguous.
    static const TSchedulerEvent* Find(const TSchedulerStorage& store, const std::string& caption) {
        for (int index = 0; index < store.GetEventCount(); ++index) {
            if (store.GetEvent(index)->Caption() == caption)
                return store.GetEvent(index);
        }
        return nullptr;
    }

    static void ExpectSeriesKept(const TSchedulerStorage& store) {
        const TSchedulerEvent* pattern = Find(store, "weekly");
        const TSchedulerEvent* exception = Find(store, "moved");
        // Stops before a null pointer would be dereferenced. It leaves only this helper, so the
        // calling test carries on with its next check.
        ASSERT_TRUE(pattern && exception);
        // The link is checked from both ends: the stored ParentID must equal the ID the pattern
        // has in this same store, and the resolved pointers must lead to this store's objects.
        EXPECT_TRUE(VarEquals(exception->ParentID(), pattern->ID()));
        EXPECT_EQ(exception->Pattern(), pattern);
        EXPECT_EQ(pattern->GetRecurrenceChain(),
                  std::vector<TSchedulerEvent*>{const_cast<TSchedulerEvent*>(exception)});
    }
};

TEST_F(DistributionTest, WithoutAnyResourceTheGroupCalendarShowsTest) {
    AddNamedResource(*group, "Old");
    AddEvent(*transit, "nobody's");
    exchange.DistributeTransitCalendar();
    // The placeholder goes into the transit store too, so a distribution can alter its source.
    // "Old" leaves the group because the transit store does not list it.
    EXPECT_EQ(ResourceNames(*transit), std::vector<std::string>{"Test"});
    EXPECT_EQ(ResourceNames(*group), std::vector<std::string>{"Test"});
    EXPECT_EQ(Captions(*group), std::vector<std::string>{"nobody's"});
    EXPECT_EQ(personal->GetEventCount(), 0); // no own resource in the transit calendar
}

TEST_F(DistributionTest, TheGroupCalendarTakesExactlyTheTransitResources) {
    for (const char* name : {"ANN", "Bob", "Gone"})
        AddNamedResource(*group, name);
    for (const char* name : {"ann", "WS07", "bob"})
        AddNamedResource(*transit, name);
    exchange.DistributeTransitCalendar();
    // Names match ignoring case: ANN and Bob meet ann and bob and keep their spelling and place,
    // Gone has no counterpart and is dropped, and WS07 is appended.
    EXPECT_EQ(ResourceNames(*group), (std::vector<std::string>{"ANN", "Bob", "WS07"}));
}

TEST_F(DistributionTest, ASharedEventLandsInBothCalendars) {
    AddNamedResource(*transit, "wS07"); // the own resource, found ignoring case
    AddNamedResource(*transit, "Bob");
    AddEvent(*transit, "shared", shared);
    AddEvent(*transit, "Bob's", Variant("Bob"));
    AddEvent(*transit, "mine", own);
    AddNamedResource(*personal, "WS07");
    AddEvent(*personal, "replaced", own);

    exchange.DistributeTransitCalendar();
    // Of shared, Bob's and mine, the personal store takes the two that include WS07, last first,
    // giving mine, shared. Its earlier event is gone. The group, checked below, keeps the transit
    // order.
    EXPECT_EQ(Captions(*personal), (std::vector<std::string>{"mine", "shared"}));
    EXPECT_EQ(ResourceNames(*personal), std::vector<std::string>{"WS07"});
    // The copy keeps the full resource array, although Bob is not a resource of the personal
    // store.
    EXPECT_TRUE(Find(*personal, "shared")->IsSharedWithResource(Variant("Bob")));
    EXPECT_EQ(Captions(*group), (std::vector<std::string>{"shared", "Bob's", "mine"}));
    EXPECT_GE(personalView.selectionClears, 1);
    EXPECT_GE(groupView.selectionClears, 1);
}

TEST_F(DistributionTest, AMergeAnnouncementKeepsThePersonalCalendar) {
    AddNamedResource(*transit, "WS07");
    AddEvent(*transit, "published", own);
    AddEvent(*personal, "unsent change", own);
    exchange.publicationAnnounced(true);

    exchange.DistributeTransitCalendar();
    EXPECT_EQ(Captions(*personal), std::vector<std::string>{"unsent change"});
    EXPECT_EQ(Captions(*group), std::vector<std::string>{"published"});
    // The distribution uses up the announcement, so a later one is not held back by it.
    EXPECT_FALSE(exchange.MergedUpdateReceived());
}

TEST_F(DistributionTest, NothingHappensWhileAGroupEventIsEdited) {
    AddNamedResource(*transit, "WS07");
    AddEvent(*transit, "published", own);
    exchange.groupEditBegan();
    exchange.publicationAnnounced(true);
    exchange.DistributeTransitCalendar();
    EXPECT_EQ(personal->GetEventCount() + group->GetEventCount(), 0);
    // The blocked call must leave the mark standing. Were it cleared here, the distribution made
    // after the edit would no longer know that it has to spare the personal calendar.
    EXPECT_TRUE(exchange.MergedUpdateReceived());
}

// The personal calendar takes the events last first, so without new IDs for
// the copies and their exceptions' ParentID following, the exception would
// point at some other event.
TEST_F(DistributionTest, ASeriesKeepsItsExceptionInBothCalendars) {
    AddNamedResource(*transit, "WS07");
    AddEvent(*transit, "first", own);
    AddSeries(*transit);
    AddEvent(*personal, "old one");
    AddEvent(*personal, "old two");

    exchange.DistributeTransitCalendar();
    ExpectSeriesKept(*personal);
    ExpectSeriesKept(*group);
    // The exception precedes its pattern here, so its link cannot rely on the pattern's copy
    // standing earlier in the store.
    EXPECT_EQ(Captions(*personal), (std::vector<std::string>{"moved", "weekly", "first"}));
}

TEST_F(DistributionTest, AnExceptionWhosePatternStaysBehindJoinsNoSeries) {
    AddNamedResource(*transit, "WS07");
    TSchedulerEvent* pattern = AddSeries(*transit);
    // Only the pattern moves to Bob; the exception keeps WS07 and so is the one event the personal
    // calendar takes.
    pattern->SetResourceID(Variant("Bob"));
    exchange.DistributeTransitCalendar();
    ASSERT_EQ(Captions(*personal), std::vector<std::string>{"moved"});
    const int parentField = personal->ParentIDField()->Index();
    // Reads the raw field, which must be null: a ParentID carried over could equal the ID of an
    // unrelated event added later.
    EXPECT_TRUE(personal->GetEvent(0)->GetValueByIndex(parentField).IsNull());
    ExpectSeriesKept(*group);
}

// A changed occurrence holds only what it changed (here its label) and
// takes the rest from its series; so must its copies, or the occurrence comes
// back without the series' subject, notes and show-time-as.
TEST_F(DistributionTest, AnOccurrenceWithALabelOfItsOwnKeepsWhatItTakesFromItsSeries) {
    AddNamedResource(*transit, "WS07");
    const WeeklySeries series = AddWeeklySeries(*transit, own, "Stand-up");
    series.pattern->SetMessage("agenda");
    series.pattern->SetState(1);
    series.pattern->SetCustomFieldValueByName("FLblOwner", Variant("Created by WS07"));
    ChangeOccurrence(*transit, series.Monday(3), [](TSchedulerCachedEventList& view,
                                                    TSchedulerControlEvent& copy) {
        copy.SetLabelColor(8689404);
        view.PostEvent(&copy);
    });
    // Taken before distributing, as the reference for both copies. The size check keeps two empty
    // lists from passing as equal.
    const std::vector<std::string> shown = ShownEvents(*transit, series.Monday(0), 35);
    ASSERT_EQ(shown.size(), 4u);

    exchange.DistributeTransitCalendar();
    EXPECT_EQ(ShownEvents(*personal, series.Monday(0), 35), shown);
    EXPECT_EQ(ShownEvents(*group, series.Monday(0), 35), shown);

    // The copies go on following their series.
    for (int index = 0; index < personal->GetEventCount(); ++index) {
        // Renames the pattern alone. Had copying written the inherited caption into the exception,
        // its line would still say "Stand-up" and the loop below would fail.
        if (personal->GetEvent(index)->EventType() == etPattern)
            personal->GetEvent(index)->SetCaption("Weekly stand-up");
    }
    for (const std::string& line : ShownEvents(*personal, series.Monday(0), 35))
        EXPECT_NE(line.find("| Weekly stand-up |"), std::string::npos) << line;
}

// An occurrence given to the own resource alone leaves its series behind in
// the personal calendar, where it shows on its own what the series lent it.
TEST_F(DistributionTest, AnOccurrenceCopiedWithoutItsSeriesShowsWhatTheSeriesLentIt) {
    AddNamedResource(*transit, "WS07");
    AddNamedResource(*transit, "Bob");
    const WeeklySeries series = AddWeeklySeries(*transit, Variant("Bob"), "Stand-up");
    series.pattern->SetMessage("agenda");
    ChangeOccurrence(*transit, series.Monday(3), [&](TSchedulerCachedEventList& view,
                                                     TSchedulerControlEvent& copy) {
        copy.SetResourceID(own);
        view.PostEvent(&copy);
    });
    exchange.DistributeTransitCalendar();
    // The series belongs to Bob, so one lone occurrence arrives. Its caption and notes have to be
    // written into the copy, since no pattern is there to lend them.
    ASSERT_EQ(personal->GetEventCount(), 1);
    const TSchedulerEvent& alone = *personal->GetEvent(0);
    EXPECT_EQ(alone.Caption(), "Stand-up");
    EXPECT_EQ(alone.Message(), "agenda");
    EXPECT_EQ(alone.State(), 2);
    EXPECT_EQ(ShownEvents(*group, series.Monday(0), 35),
              ShownEvents(*transit, series.Monday(0), 35));
}

} // namespace
