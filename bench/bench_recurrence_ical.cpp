// Expanding the events of a calendar over the windows a view shows, with our
// occurrence calculator and with libical's recurrence iterator on the same
// events: 10 000 events, 30 % of them recurring, series begun up to five years
// before the window.
#include "calendar-store/core/date_arith.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/locale/scheduler_locale.h"
#include "calendar-store/recurrence/occurrence_calculator.h"
#include "tests/calendar-store/recurrence_ical_rule.h"

#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace kelmo {
namespace {

constexpr int kEventCount = 10000;
// Handed to the calculator and to the rule text alike, because a two-week interval picks different
// weeks when the engines start the week on different days.
constexpr int kMondayFirst = 1;

// One calendar entry in both forms: Series is what our calculator reads, Rule and IcalStart are
// what libical reads. A single event fills in just Series.Start and Series.Duration.
struct TBenchEvent {
    bool Recurring = false;
    TRecurrenceSeries Series;
    icalrecurrencetype Rule{};
    icaltimetype IcalStart{};
    // True for a series that ends by date, which is Count == 0. Until is that last day as a whole
    // day number and is tested only together with this flag.
    bool HasUntil = false;
    double Until = 0;
};

double Day(int year, int month, int day) {
    return static_cast<double>(date_arith::EncodeDate(year, month, day));
}

// Splits the value into a day and a rounded minute, since fractions of 1/1440 are not exact in
// binary: 8:30 is 0.35416..., which rounds to minute 510 and prints as T083000. The latest usable
// time is 23:59, as a fraction rounding to 1440 would print hour 24.
icaltimetype IcalTime(double dateTime) {
    const std::int64_t day = static_cast<std::int64_t>(std::floor(dateTime));
    const auto civil = date_arith::DecodeDate(day);
    const int minutes = static_cast<int>(std::lround((dateTime - day) * 1440));
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d00", static_cast<int>(civil.Year),
                  civil.Month, civil.Day, minutes / 60, minutes % 60);
    return icaltime_from_string(text);
}

double FromIcal(const icaltimetype& t) {
    return static_cast<double>(date_arith::EncodeDate(t.year, t.month, t.day)) +
           (t.hour * 60 + t.minute) / 1440.0;
}

// The windows a view asks for, from Monday 2 June 2025.
const double kViewStart = Day(2025, 6, 2);
// Indexed by the benchmark argument 0 to 3, in step with kWindowNames.
const double kWindowDays[4] = {1, 7, 42, 365};
const char* const kWindowNames[4] = {"day", "week", "month_grid", "year"};

// Draws from the caller's generator by reference, so adding, removing or reordering a draw changes
// every event made after it. Three in ten patterns each are daily, weekly and monthly, one in ten
// is yearly.
TSchedulerEventRecurrenceInfoData RandomPattern(std::mt19937& random, double start) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TSchedulerEventRecurrenceInfoData d = DefaultRecurrenceInfoData();
    switch (pick(0, 9)) {
    case 0:
    case 1:
    case 2:
        d.Recurrence = reDaily;
        d.DayType = pick(0, 2) == 0 ? dtWeekDay : dtEveryDay;
        d.Periodicity = d.DayType == dtWeekDay ? 1 : pick(1, 3);
        break;
    case 3:
    case 4:
    case 5:
        d.Recurrence = reWeekly;
        d.Periodicity = pick(1, 2);
        // Any non-empty set of the seven day bits; 0 is left out so that a weekly series has a day
        // to fall on.
        d.OccurDays = static_cast<std::uint8_t>(pick(1, 127));
        break;
    case 6:
    case 7:
    case 8:
        d.Recurrence = reMonthly;
        d.Periodicity = pick(1, 3);
        d.DayType = static_cast<std::uint8_t>(pick(0, 10));
        d.DayNumber = d.DayType == dtDay ? pick(1, 31) : pick(1, 5);
        break;
    default:
        d.Recurrence = reYearly;
        d.YearPeriodicity = pick(1, 2);
        d.Periodicity = pick(1, 12);
        d.DayType = static_cast<std::uint8_t>(pick(0, 10));
        // For a yearly pattern Periodicity holds the month and YearPeriodicity the interval. The
        // day limit comes from a leap year, so February can draw 29.
        d.DayNumber = d.DayType == dtDay ? pick(1, date_arith::DaysInMonth(2000, d.Periodicity))
                                         : pick(1, 5);
        break;
    }
    // A quarter of the series end after a count, a quarter on a date (Count 0) and half never
    // (Count -1).
    switch (pick(0, 3)) {
    case 0:
        d.Count = pick(10, 500);
        break;
    case 1:
        d.Count = 0;
        d.Finish = std::floor(start) + pick(30, 6 * 365);
        break;
    default:
        d.Count = -1;
        break;
    }
    return d;
}

// Built on the first call and shared by both engines and the store. The fixed seed gives each run
// of the same build the same calendar.
const std::vector<TBenchEvent>& Calendar() {
    static const std::vector<TBenchEvent> events = [] {
        std::mt19937 random(42);
        const auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        std::vector<TBenchEvent> result(kEventCount);
        for (int i = 0; i < kEventCount; ++i) {
            TBenchEvent& e = result[i];
            e.Recurring = i % 10 < 3;
            // Starts lie between 7:00 and 18:00 and durations between 15 minutes and 3 hours, so
            // an event ends by 21:00 on its own day.
            const double minute = pick(7 * 60, 18 * 60) / 1440.0;
            const double duration = pick(1, 12) * 15 / 1440.0;
            if (!e.Recurring) {
                e.Series.Start = kViewStart + pick(-365, 365) + minute;
                e.Series.Duration = duration;
                continue;
            }
            e.Series.Start = kViewStart - pick(1, 5 * 365) + minute;
            e.Series.Duration = duration;
            e.Series.Data = RandomPattern(random, e.Series.Start);
            e.Series.PatternFinish = e.Series.Data.Finish;
            // Like a validated pattern, the series starts on its first occurrence.
            TSchedulerOccurrenceCalculator first(e.Series, e.Series.Start, 767010.0, false,
                                                 kMondayFirst);
            first.CalcOccurrence(1);
            // iCalendar counts the start itself as the first occurrence, so a start off the
            // pattern would shift the counts between the engines.
            e.Series.Start = first.OccurrenceStart();
            e.HasUntil = e.Series.Data.Count == 0;
            e.Until = e.Series.Data.Finish;
            // The limit is 23:59 of the last day; at midnight it would cut off an 8:30 occurrence
            // on that day. The text is copied into a string because libical returns it in a
            // temporary buffer of its own.
            const std::string until = IcalTime(e.Until + 1439 / 1440.0).year > 0
                                          ? std::string(icaltime_as_ical_string(
                                                IcalTime(e.Until + 1439 / 1440.0)))
                                          : "";
            // Parsed once here, so the timed libical loop does not include reading rule text.
            e.Rule = icalrecurrencetype_from_string(
                recurrence_test::IcalRule(e.Series.Data, kMondayFirst, until).c_str());
            e.IcalStart = IcalTime(e.Series.Start);
        }
        return result;
    }();
    return events;
}

// Both ends are inclusive: an event that finishes exactly at the window's start still counts.
bool Overlaps(double start, double finish, double windowStart, double windowFinish) {
    return start <= windowFinish && finish >= windowStart;
}

std::int64_t ExpandOurs(double windowStart, double windowFinish) {
    std::int64_t found = 0;
    for (const TBenchEvent& e : Calendar()) {
        if (!e.Recurring) {
            found += Overlaps(e.Series.Start, e.Series.Start + e.Series.Duration, windowStart,
                              windowFinish);
            continue;
        }
        // The search begins one duration early to catch an occurrence that runs into the window:
        // with 3 hours and a midnight start, it begins at 21:00 the day before. Overlaps then
        // drops what does not reach in.
        TSchedulerOccurrenceCalculator calculator(e.Series, windowStart - e.Series.Duration,
                                                  windowFinish, false, kMondayFirst);
        while (calculator.GetNextOccurrence())
            found += Overlaps(calculator.OccurrenceStart(), calculator.OccurrenceFinish(),
                              windowStart, windowFinish);
    }
    return found;
}

std::int64_t ExpandLibical(double windowStart, double windowFinish) {
    std::int64_t found = 0;
    for (const TBenchEvent& e : Calendar()) {
        if (!e.Recurring) {
            found += Overlaps(e.Series.Start, e.Series.Start + e.Series.Duration, windowStart,
                              windowFinish);
            continue;
        }
        const double from = windowStart - e.Series.Duration;
        // Compares whole days, so a series whose last day is the day of the search start is still
        // expanded.
        if (e.HasUntil && e.Until < std::floor(from))
            continue;
        icalrecur_iterator* iterator = icalrecur_iterator_new(e.Rule, e.IcalStart);
        // The iterator can enter a range only for rules without COUNT.
        if (e.Rule.count == 0 && e.Series.Start < from)
            icalrecur_iterator_set_start(iterator, IcalTime(std::floor(from)));
        for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(iterator)) {
            // Occurrences come in ascending order, so the first one past the window ends the
            // search. For an endless rule this is what stops the loop; the break still reaches the
            // free below.
            const double start = FromIcal(t);
            if (start > windowFinish)
                break;
            found += Overlaps(start, start + e.Series.Duration, windowStart, windowFinish);
        }
        icalrecur_iterator_free(iterator);
    }
    return found;
}

// The same events in a calendar store, listed as a view lists them: copies of
// the events and occurrences of the window.
class TMondayFirst final : public IFirstDayOfWeekSource {
public:
    int LocaleFirstDayOfWeek() const override { return 0; }
};

// Filled on the first call from the same calendar. The week source is registered by address, so it
// is static, and being declared before the storage it is destroyed after it.
TSchedulerStorage& Store() {
    static TMondayFirst mondayFirst;
    static TSchedulerStorage storage;
    static const bool filled = [] {
        SetFirstDayOfWeekSource(&mondayFirst);
        storage.BeginUpdate();
        for (const TBenchEvent& e : Calendar()) {
            TSchedulerEvent* event = storage.createEvent();
            event->SetStart(e.Series.Start);
            event->SetFinish(e.Series.Start + e.Series.Duration);
            if (e.Recurring) {
                event->SetEventType(etPattern);
                event->SetRecurrenceInfoValue(RecurrenceInfoDataToString(e.Series.Data));
            }
        }
        storage.EndUpdate();
        return true;
    }();
    (void)filled;
    return storage;
}

// One minute before the midnight that ends the last day, so the inclusive test in Overlaps leaves
// out an event starting at that midnight. The week window ends on 8 June at 23:59.
double WindowFinish(int window) {
    return kViewStart + kWindowDays[window] - 1.0 / 1440;
}

// Compares the totals of both engines for each window and ends the program with status 1 on a
// difference. Its first call also builds the calendar, which keeps that work out of the timings.
void CheckSameOccurrences() {
    for (int window = 0; window < 4; ++window) {
        const std::int64_t ours = ExpandOurs(kViewStart, WindowFinish(window));
        const std::int64_t theirs = ExpandLibical(kViewStart, WindowFinish(window));
        if (ours != theirs) {
            std::fprintf(stderr, "%s: %lld occurrences here, %lld with libical\n",
                         kWindowNames[window], static_cast<long long>(ours),
                         static_cast<long long>(theirs));
            std::exit(1);
        }
    }
}

// Both engines are timed the same way over the same window.
void TimeExpansion(benchmark::State& state, std::int64_t (*expand)(double, double)) {
    const int window = static_cast<int>(state.range(0));
    std::int64_t found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = expand(kViewStart, WindowFinish(window)));
    state.SetLabel(kWindowNames[window]);
    state.counters["occurrences"] = static_cast<double>(found);
}

void BM_Kelmo(benchmark::State& state) {
    TimeExpansion(state, ExpandOurs);
}

void BM_Libical(benchmark::State& state) {
    TimeExpansion(state, ExpandLibical);
}

// The store is fetched ahead of the loop, so filling it is not timed.
void BM_KelmoStoreGetEvents(benchmark::State& state) {
    const int window = static_cast<int>(state.range(0));
    TSchedulerStorage& storage = Store();
    TSchedulerFilteredEventList list;
    for (auto _ : state)
        storage.GetEvents(list, kViewStart, WindowFinish(window));
    state.SetLabel(kWindowNames[window]);
    state.counters["occurrences"] = list.GetCount();
}

BENCHMARK(BM_Kelmo)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KelmoStoreGetEvents)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libical)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo

// Written out so that the comparison runs before any benchmark: timings are printed only if both
// engines found equally many occurrences.
int main(int argc, char** argv) {
    kelmo::CheckSameOccurrences();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
