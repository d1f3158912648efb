// The synchronizer between a calendar store and an Outlook folder (in
// memory): pairs made once and kept by SyncIDField, nothing deleted either
// way, and a series with a changed and a deleted occurrence that comes back
// from Outlook as it went, on the real occurrence calculator.
#include "calendar-store/core/event_list.h"
#include "platform/outlook/outlook_synchronize.h"
#include "tests/support/export_calendar.h"
#include "tests/support/memory_outlook.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// What a calendar shows over May 2024: captions and starts in minutes.
std::vector<std::pair<std::string, long>> shown(TCustomSchedulerStorage& storage) {
    // The storage answers for a range of days, so a series comes out as its occurrences in May and
    // a changed or deleted occurrence shows its effect here.
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, sample::Day(2024, 5, 1), sample::Day(2024, 6, 1));
    std::vector<std::pair<std::string, long>> events;
    // Start counts in days, so 1440 turns it into minutes: a start at 9:00 has the day fraction
    // 0.375, which is 540 minutes. Rounding takes off the floating-point noise that would make
    // equal starts differ between two calendars.
    for (int index = 0; index < list.GetCount(); ++index)
        events.emplace_back(list.GetEvent(index)->Caption(),
                            std::lround(list.GetEvent(index)->Start() * 1440));
    // Two storages may hold the same events in a different order; sorting lets their lists be
    // compared directly.
    std::sort(events.begin(), events.end());
    return events;
}

// An event that was never paired gives an empty string here, which the test without Outlook relies
// on.
std::string syncID(const TSchedulerEvent& event) {
    return event.GetCustomFieldValueByName("SyncIDField").ToString();
}

class OutlookSynchronizeTest : public testing::Test {
protected:
    void SetUp() override {
        sample::AddResource(calendar_, "WS07");
        FillExportCalendar(calendar_, "WS07", "Anna");
    }

    // The storage is a parameter so that a second calendar can be paired with the same outlook_.
    // The field is looked up by name in that same storage.
    TOutlookSynchronize synchronizer(TCustomSchedulerStorage& storage) {
        TOutlookSynchronize synchronize(storage, outlook_);
        synchronize.SetSyncIDField(storage.GetFieldByName("SyncIDField"));
        // An appointment that becomes a new event gets this resource; the import test checks it on
        // each event.
        synchronize.SetNewEventResource(Variant(std::string("WS07")));
        return synchronize;
    }

    sample::SampleStorage calendar_;
    MemoryOutlook outlook_;
};

TEST_F(OutlookSynchronizeTest, ExportingTwiceMakesNoDuplicates) {
    TOutlookSynchronize synchronize = synchronizer(calendar_);
    synchronize.SynchronizeWithStorage();
    // Six events stand for appointments; the series takes its exceptions along.
    EXPECT_EQ(outlook_.count(), 6);
    EXPECT_EQ(outlook_.creates, 6);
    std::set<std::string> paired;
    for (int index = 0; index < calendar_.GetEventCount(); ++index) {
        const TSchedulerEvent& event = *calendar_.GetEvent(index);
        // Changed and deleted occurrences carry no pair of their own: they travel inside the
        // appointment of their series, so they are left out of the count.
        if (event.EventType() == etNone || event.EventType() == etPattern)
            paired.insert(syncID(event));
    }
    // The set drops equal IDs, so a size of six also proves that no two events share one.
    EXPECT_EQ(paired.size(), 6u);
    for (const std::string& id : paired)
        EXPECT_TRUE(outlook_.find(QString::fromStdString(id))) << id;
    // The second run finds the six appointments by their IDs: creates stays at 6 and updates
    // reaches 6, one for each pair.
    synchronize.SynchronizeWithStorage();
    EXPECT_EQ(outlook_.count(), 6);
    EXPECT_EQ(outlook_.creates, 6);
    EXPECT_EQ(outlook_.updates, 6);
}

TEST_F(OutlookSynchronizeTest, DeletionsTravelNeitherWay) {
    TOutlookSynchronize synchronize = synchronizer(calendar_);
    synchronize.SynchronizeWithStorage();
    const std::vector<Appointment> appointments = outlook_.list();
    outlook_.remove(appointments.front().entryId);
    // The count is taken after the export and before the import, so a deletion carried over from
    // Outlook would show as a smaller number.
    const int events = calendar_.GetEventCount();
    synchronize.SynchronizeWithOutlook();
    EXPECT_EQ(calendar_.GetEventCount(), events) << "deleted in Outlook, kept in the calendar";

    // Going down from the end keeps the remaining indexes valid when Delete takes an event out of
    // the list.
    for (int index = calendar_.GetEventCount() - 1; index >= 0; --index) {
        if (calendar_.GetEvent(index)->Caption() == "Team lunch")
            calendar_.GetEvent(index)->Delete();
    }
    // Outlook holds five appointments now. The export makes the removed one again and leaves the
    // lunch alone, which gives six. This holds as long as the appointment removed above is not the
    // lunch itself.
    synchronize.SynchronizeWithStorage();
    EXPECT_EQ(outlook_.count(), 6) << "deleted in the calendar, kept in Outlook (one recreated)";
    const std::vector<Appointment> after = outlook_.list();
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const Appointment& a) { return a.subject == "Team lunch"; }),
              1);
}

TEST_F(OutlookSynchronizeTest, ASeriesWithItsExceptionsComesBackAsItWent) {
    synchronizer(calendar_).SynchronizeWithStorage();
    const std::vector<Appointment> appointments = outlook_.list();
    // The iterator points into the local list, not into outlook_, so it stays usable after
    // Outlook's appointments are changed below.
    const auto series = std::find_if(appointments.begin(), appointments.end(),
                                     [](const Appointment& a) { return a.isRecurring(); });
    ASSERT_NE(series, appointments.end());
    // One exception is the changed occurrence, the other the deleted one.
    ASSERT_EQ(series->exceptions.size(), 2u);

    sample::SampleStorage imported;
    sample::AddResource(imported, "WS07");
    int changes = 0;
    imported.OnEventModified = [&changes](TCustomSchedulerStorage*, TSchedulerEvent*, bool&) {
        ++changes;
    };
    TOutlookSynchronize synchronize = synchronizer(imported);
    synchronize.SynchronizeWithOutlook();
    // The first check compares what a user would see, the second the stored events, among them the
    // exceptions, which a flattened series could not match.
    EXPECT_EQ(shown(imported), shown(calendar_));
    EXPECT_EQ(imported.GetEventCount(), calendar_.GetEventCount());
    for (int index = 0; index < imported.GetEventCount(); ++index) {
        const TSchedulerEvent& event = *imported.GetEvent(index);
        EXPECT_TRUE(event.IsSharedWithResource(Variant(std::string("WS07")))) << event.Caption();
        if (event.EventType() == etNone || event.EventType() == etPattern) {
            EXPECT_TRUE(outlook_.find(QString::fromStdString(syncID(event)))) << event.Caption();
        }
    }

    // Again: nothing new and nothing changed; then one appointment changed in Outlook.
    changes = 0;
    // A run over unchanged pairs must not write to the events, or the handler would count it.
    synchronize.SynchronizeWithOutlook();
    EXPECT_EQ(imported.GetEventCount(), calendar_.GetEventCount());
    EXPECT_EQ(changes, 0);
    // The loop works on references into the stored appointment, so the new subject is what the
    // next import reads. The deleted exception has no subject to show and is passed over.
    for (AppointmentException& exception : outlook_.at(series->entryId).exceptions) {
        if (!exception.deleted)
            exception.subject = "Stand-up (moved again)";
    }
    synchronize.SynchronizeWithOutlook();
    // One changed exception raises the handler once; the other events stay untouched, and the
    // count below shows that the exception was changed in place and not added again.
    EXPECT_EQ(changes, 1);
    const auto events = shown(imported);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) {
        return event.first == "Stand-up (moved again)";
    }));
    EXPECT_EQ(imported.GetEventCount(), calendar_.GetEventCount());
}

TEST_F(OutlookSynchronizeTest, WithoutOutlookNothingChanges) {
    outlook_.missing = true;
    TOutlookSynchronize synchronize = synchronizer(calendar_);
    const auto before = shown(calendar_);
    EXPECT_THROW(synchronize.SynchronizeWithStorage(), OutlookNotFound);
    EXPECT_THROW(synchronize.SynchronizeWithOutlook(), OutlookNotFound);
    EXPECT_EQ(shown(calendar_), before);
    // The error comes before any pairing, so no event is left with an ID that no appointment has.
    for (int index = 0; index < calendar_.GetEventCount(); ++index)
        EXPECT_EQ(syncID(*calendar_.GetEvent(index)), "");
}

} // namespace
