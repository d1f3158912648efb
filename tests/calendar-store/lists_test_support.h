// Fixtures of the event-list, conflict and reminder tests: a store whose
// patterns repeat every day without end, and helpers that make events.
#pragma once

#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "tests/calendar-store/core_test_support.h"

#include <cmath>
#include <memory>
#include <string>

namespace kelmo::test {

// Every day from the pattern's start, counting occurrences from 0, without end.
struct DailyCalculator : IOccurrenceCalculator {
    double start, duration, rangeStart, rangeFinish;
    int index = -1;
    DailyCalculator(const TSchedulerEvent& e, double from, double to)
        : start(e.Start()), duration(e.Finish() - e.Start()), rangeStart(from), rangeFinish(to) {}
    bool GetNextOccurrence() override {
        do {
            ++index;
        } while (std::trunc(OccurrenceStart()) < std::trunc(rangeStart));
        // Valid while its date is not after the range end, as the store's
        // calculator does.
        return std::trunc(OccurrenceStart()) <= rangeFinish;
    }
    double OccurrenceStart() const override { return start + index; }
    double OccurrenceFinish() const override { return OccurrenceStart() + duration; }
    int OccurrenceIndex() const override { return index; }
};

class DailyStorage : public TSchedulerStorage {
public:
    explicit DailyStorage(const ISchedulerClock* clock = nullptr,
                          ISchedulerTimerService* timers = nullptr)
        : TSchedulerStorage(clock, timers) {}
    std::unique_ptr<IOccurrenceCalculator> CreateOccurrenceCalculator(const TSchedulerEvent& e,
                                                                      double from, double to,
                                                                      bool) const override {
        return std::make_unique<DailyCalculator>(e, from, to);
    }
};

// A stored exception or custom occurrence standing for occurrence index of
// a daily pattern.
inline TSchedulerEvent* AddOccurrenceRecord(TCustomSchedulerStorage& storage,
                                            TSchedulerEvent* pattern, int index, TEventType type) {
    TSchedulerEvent* event = storage.createEvent();
    event->Assign(*pattern);
    event->SetStart(pattern->Start() + index);
    event->SetFinish(pattern->Finish() + index);
    event->SetRecurrenceIndex(index);
    event->SetParentID(pattern->ID());
    event->SetEventType(type);
    event->Post();
    return event;
}

inline TSchedulerEvent* AddEventWithResource(TCustomSchedulerStorage& storage, double start,
                                             double finish, const Variant& resourceID,
                                             int state = 2) {
    TSchedulerEvent* event = storage.createEvent();
    event->SetStart(start);
    event->SetFinish(finish);
    event->SetResourceID(resourceID);
    event->SetState(state);
    event->Post();
    return event;
}

} // namespace kelmo::test
