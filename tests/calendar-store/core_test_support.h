// Shared fixtures of the engine-core tests: a fixed clock, a timer service
// that fires only when told, a weekly occurrence calculator, and a store that
// uses it.
#pragma once

#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/event.h"
#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kelmo::test {

// Day count of a calendar date (days since 1899-12-30).
inline double EncodeDate(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last in its year.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps the year within its 400-year era between 0
    // and 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Day within the March-based year, 1 March being 0. For 10 May: (153 * 2 + 2) / 5 = 61 days of
    // March and April, + 10 - 1 = 70.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. 2024-05-10 has era 5 and day of era 8836, so 730485 + 8836 - 719468
    // + 25569 = 45422.
    return era * 146097 + doe - 719468 + 25569; // 1970-01-01 is day 25569
}

// The time of day is the fraction of a day: 9:00 is 32400 / 86400 = 0.375, so 2024-05-10 9:00 is
// 45422.375.
inline double At(int y, int m, int d, int hour, int minute, int second = 0) {
    return EncodeDate(y, m, d) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// The tolerance absorbs floating-point rounding only; a minute is about 0.0007 of a day, so being
// one minute off fails.
inline void ExpectSameMinute(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-9);
}

// Time stands still unless a test assigns the public fields.
struct FixedClock : ISchedulerClock {
    double now = At(2024, 5, 10, 9, 0);
    // Minutes to add to local time to get global time; -120 turns 9:00 into 7:00.
    int bias = -120;
    double Now() const override { return now; }
    int TimeZoneBiasMinutes() const override { return bias; }
};

// Whoever calls StartTimer owns the timer. The service keeps plain pointers, added by the Timer
// constructor and erased by its destructor, so destroying a timer is what stops it, and the
// service must outlive its timers.
struct ManualTimers : ISchedulerTimerService {
    struct Timer : ISchedulerTimer {
        ManualTimers* owner;
        std::function<void()> onTimer;
        int interval;
        Timer(ManualTimers* o, std::function<void()> f, int i)
            : owner(o), onTimer(std::move(f)), interval(i) {
            owner->running.push_back(this);
        }
        ~Timer() override { std::erase(owner->running, this); }
    };
    std::vector<Timer*> running;
    // Counts starts and never goes down, unlike the size of running.
    int started = 0;
    std::unique_ptr<ISchedulerTimer> StartTimer(int intervalMs,
                                                std::function<void()> onTimer) override {
        ++started;
        return std::make_unique<Timer>(this, std::move(onTimer), intervalMs);
    }
    // A timer stopped by another that fired before it does not fire.
    void FireAll() {
        // Iterates over a copy because callbacks may start or stop timers and so change running. A
        // timer started during the pass waits for the next FireAll.
        auto timers = running;
        for (Timer* t : timers) {
            // The pointer is looked up before it is used, since an earlier callback may have
            // destroyed that timer.
            if (std::find(running.begin(), running.end(), t) != running.end())
                t->onTimer();
        }
    }
    int CountWithInterval(int intervalMs) const {
        return static_cast<int>(std::count_if(running.begin(), running.end(),
                                              [=](Timer* t) { return t->interval == intervalMs; }));
    }
};

// Every 7 days from the pattern's start, without end.
struct WeeklyCalculator : IOccurrenceCalculator {
    double start, duration, rangeStart, rangeFinish;
    // One before the first occurrence, so the first GetNextOccurrence lands on index 0; the
    // occurrence getters mean nothing before that call.
    int index = -1;
    WeeklyCalculator(const TSchedulerEvent& e, double from, double to)
        : start(e.Start()), duration(e.Finish() - e.Start()), rangeStart(from), rangeFinish(to) {}
    // Steps at least once, then skips occurrences on days before the range's first day. Whole days
    // are compared, so one earlier on that first day still counts. With start 45000.375 and range
    // start 45010.5, days 45000 and 45007 are skipped and index 2, day 45014, is returned.
    bool GetNextOccurrence() override {
        do {
            ++index;
        } while (std::trunc(OccurrenceStart()) < std::trunc(rangeStart));
        // The end of the range is inclusive. False ends the series, though index has already moved
        // on.
        return OccurrenceStart() <= rangeFinish;
    }
    // Multiplied from the index, not accumulated, so rounding errors don't add up over a long
    // series.
    double OccurrenceStart() const override { return start + 7.0 * index; }
    double OccurrenceFinish() const override { return OccurrenceStart() + duration; }
    int OccurrenceIndex() const override { return index; }
};

// Declares the custom fields on construction and swaps in the weekly calculator, so tests need no
// real recurrence rules.
class TestStorage : public TSchedulerStorage {
public:
    explicit TestStorage(const ISchedulerClock* clock = nullptr,
                         ISchedulerTimerService* timers = nullptr)
        : TSchedulerStorage(clock, timers) {
        DeclareProgramCustomFields(*this);
    }
    // The event's own recurrence settings and the last flag are ignored: whatever the pattern
    // says, it repeats every 7 days.
    std::unique_ptr<IOccurrenceCalculator> CreateOccurrenceCalculator(const TSchedulerEvent& e,
                                                                      double from, double to,
                                                                      bool) const override {
        return std::make_unique<WeeklyCalculator>(e, from, to);
    }
};

// Counts calls only; onRemoved lets a test look at the store while it is being destroyed.
struct CountingListener : ISchedulerStorageListener {
    int changed = 0;
    int removed = 0;
    std::function<void()> onRemoved;
    void StorageChanged(TCustomSchedulerStorage*) override { ++changed; }
    void StorageRemoved(TCustomSchedulerStorage*) override {
        ++removed;
        // Calling an empty std::function would throw, so the hook is optional.
        if (onRemoved)
            onRemoved();
    }
};

// Makes and posts a plain event.
inline TSchedulerEvent* AddEvent(TCustomSchedulerStorage& storage, double start, double finish,
                                 const std::string& caption = "") {
    // The values are set before Post so that they go into the record together. The store owns the
    // returned event, and deleting the event frees it.
    TSchedulerEvent* event = storage.createEvent();
    event->SetCaption(caption);
    event->SetStart(start);
    event->SetFinish(finish);
    event->Post();
    return event;
}

// Makes and posts a pattern; its occurrences are what the store's calculator
// makes of its recurrence record.
inline TSchedulerEvent* AddPattern(TCustomSchedulerStorage& storage, double start, double finish,
                                   const std::string& caption = "") {
    TSchedulerEvent* event = storage.createEvent();
    event->SetCaption(caption);
    event->SetStart(start);
    event->SetFinish(finish);
    // Must precede Post, or the record would be posted as a plain event.
    event->SetEventType(etPattern);
    event->Post();
    return event;
}

} // namespace kelmo::test
