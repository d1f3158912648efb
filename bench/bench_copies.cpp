// GetEvents as a view lists its span, into the view's cached list that frees
// the previous listing's copies: a week, a month grid (six weeks) and a year
// of an office calendar whose series are expanded into occurrence copies.
// Besides the time, each reports the heap (mallinfo2) per copy, that is all
// the list holds after its last listing above what it held before its first,
// and per event of the calendar. Run pinned to one core, best of five:
//   taskset -c 3 bench_copies --benchmark_repetitions=5
// The year over a million events needs about 6 GB.
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/lists/cached_event_list.h"
#include "calendar-store/reminders/reminders.h"
#include "tests/support/scheduler_sample.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <malloc.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace kelmo {
namespace {

const double kToday = sample::Day(2024, 5, 14); // a Tuesday

const char* const kCaptions[] = {
    "Customer visit",
    "Budget review with the team",
    "Call with supplier about the delivery dates",
    "Interview: junior accountant",
    "Stand-up",
    "Workshop: new invoicing",
    "Dentist",
    "Quarterly planning of the sales department",
};
const char* const kLocations[] = {
    "", "", "Room 1", "Big room", "Meyer office", "Training room, second floor"};
const char* const kPeople[] = {"Anna", "Boris", "Clara", "David", "Emil"};

struct Span {
    double start;
    double finish;
};

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// An office calendar of count appointments as the programs make them:
// caption, often a location, a label, one person's resource (every tenth
// shared by two), a creator stamp. 70 % are single events within half a year
// around today; 30 % are series begun up to five years ago, three quarters
// weekly on up to three weekdays (mostly two), a quarter monthly, a third ending
// within the next two years; half the series have a deleted and a moved
// occurrence near today.
class OfficeCalendar {
public:
    explicit OfficeCalendar(int count, bool captions = true) {
        storage_.Reminders().SetActive(false);
        for (const char* person : kPeople)
            sample::AddResource(storage_, person);
        std::mt19937 random(11);
        // Every number is drawn, in this order, whatever it is used for: the
        // calendar with and without texts is the same.
        const auto draw = [&random](unsigned n) { return static_cast<int>(random() % n); };
        const std::size_t heapBefore = HeapInUse();
        storage_.BeginUpdate();
        std::vector<TSchedulerEvent*> withExceptions;
        for (int i = 0; i < count; ++i) {
            const bool series = i % 10 < 3;
            const int back = draw(1826);
            const int around = draw(365);
            const int hour = 7 + draw(11);
            const int quarter = draw(4);
            const int length = 30 + draw(6) * 15;
            const char* caption = kCaptions[draw(std::size(kCaptions))];
            const char* location = kLocations[draw(std::size(kLocations))];
            const int label = draw(11);
            const int state = draw(4);
            const bool reminder = draw(3) == 0;
            const char* person = kPeople[draw(std::size(kPeople))];
            const bool weekly = draw(4) != 0;
            const bool thirdDay = draw(4) == 0;
            unsigned days = 1u << (1 + draw(5));
            days |= 1u << (1 + draw(5));
            const unsigned third = 1u << (1 + draw(5));
            days |= thirdDay ? third : 0u;
            const int dayOfMonth = 1 + draw(28);
            const bool ends = draw(3) == 0;
            const int lastDay = 30 + draw(730);
            const bool exceptions = draw(2) != 0;

            const int day = static_cast<int>(kToday) + (series ? -back : around - 182);
            TSchedulerEvent* event = storage_.createEvent();
            const double start = day + sample::Time(hour, quarter * 15);
            event->SetStart(start);
            event->SetFinish(start + length / 1440.0);
            if (captions) {
                event->SetCaption(caption);
                event->SetLocation(location);
            }
            event->SetLabelColor(sample::kLabelColors[label]);
            event->SetState(state);
            event->SetReminder(reminder);
            if (i % 10 == 9)
                event->SetResourceID(Variant::Array({Variant(person), Variant(kPeople[0])}));
            else
                event->SetResourceID(Variant(person));
            event->SetCustomFieldValueByName("FLblOwner",
                                             Variant(std::string(person) + " 12.05.2024 10:31"));
            if (series) {
                event->SetEventType(etPattern);
                TSchedulerEventRecurrenceInfo& info = event->RecurrenceInfo();
                if (weekly) {
                    info.SetRecurrence(reWeekly);
                    info.SetOccurDays(static_cast<std::uint8_t>(days));
                } else {
                    info.SetRecurrence(reMonthly);
                    info.SetDayType(dtDay);
                    info.SetDayNumber(dayOfMonth);
                }
                info.SetPeriodicity(1);
                info.SetCount(ends ? 0 : -1);
                info.SetFinish(kToday + lastDay);
                info.Validate();
                if (exceptions)
                    withExceptions.push_back(event);
            }
            event->Post();
        }
        // A deleted occurrence in the past weeks, a moved one in the coming.
        for (TSchedulerEvent* pattern : withExceptions) {
            const double deletedDay = OccurrenceDay(pattern, kToday - 30);
            if (deletedDay > 0) {
                if (TSchedulerEvent* deleted =
                        storage_.CreateOccurrence(pattern, deletedDay, etException))
                    deleted->Post();
            }
            const double movedDay = OccurrenceDay(pattern, kToday + 3);
            if (movedDay > 0) {
                if (TSchedulerEvent* moved =
                        storage_.CreateOccurrence(pattern, movedDay, etCustom)) {
                    moved->MoveTo(moved->Start() + 1.0 / 24);
                    moved->Post();
                }
            }
        }
        storage_.EndUpdate();
        heapPerEvent_ = static_cast<double>(HeapInUse() - heapBefore) / storage_.GetEventCount();
    }

    TSchedulerStorage& Storage() { return storage_; }
    double HeapPerEvent() const { return heapPerEvent_; }

private:
    // The day of the pattern's first occurrence on or after from; 0 without.
    double OccurrenceDay(const TSchedulerEvent* pattern, double from) const {
        auto calculator = storage_.CreateOccurrenceCalculator(*pattern, from, from + 40, false);
        return calculator && calculator->GetNextOccurrence()
                   ? std::trunc(calculator->OccurrenceStart())
                   : 0;
    }

    sample::SampleStorage storage_;
    double heapPerEvent_ = 0;
};

// What a view does for every listing: the span kept for selected or dragged
// copies, the visible span, then GetEvents.
void List(TSchedulerCachedEventList& list, TSchedulerStorage& storage, const Span& span) {
    list.BeforeUpdate();
    list.SetSelStart(span.start);
    list.SetSelFinish(span.finish);
    storage.GetEvents(list, span.start, span.finish);
}

// A figure of the engine before the lists kept their copies' values shared
// (main at c31a062), measured with this file on the machine of that change,
// pinned to one core, best of five, in the same session as the figures after
// it: shown beside each run's own, and comparable only on that machine.
struct Before {
    double ms;
    double bytesPerCopy;
};

// The user steps through the spans, one listing each, and round again.
void ListSpans(benchmark::State& state, int events, const std::vector<Span>& spans,
               std::optional<Before> before, bool captions = true) {
    OfficeCalendar calendar(events, captions);
    TSchedulerStorage& storage = calendar.Storage();
    TSchedulerCachedEventList list;
    const std::size_t heapBefore = HeapInUse();
    std::size_t listings = 0;
    double copies = 0;
    for (auto _ : state) {
        List(list, storage, spans[listings++ % spans.size()]);
        copies += list.GetCount();
    }
    const double heap = static_cast<double>(HeapInUse() - heapBefore);
    state.counters["events"] = storage.GetEventCount();
    state.counters["copies"] = copies / static_cast<double>(listings);
    state.counters["bytes_per_copy"] = list.GetCount() > 0 ? heap / list.GetCount() : 0.0;
    state.counters["bytes_per_event"] = calendar.HeapPerEvent();
    state.counters["list_MB"] = heap / 1e6;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    if (before) {
        state.counters["before_ms"] = before->ms;
        state.counters["before_bytes_per_copy"] = before->bytesPerCopy;
    }
}

// The weeks from the one before today's to the second after it.
std::vector<Span> Weeks() {
    const double monday = kToday - 1;
    return {{monday - 7, monday},
            {monday, monday + 7},
            {monday + 7, monday + 14},
            {monday + 14, monday + 21}};
}
// The month grids (six weeks from the Monday on or before the 1st) of April
// to June 2024.
std::vector<Span> MonthGrids() {
    const double grids[] = {sample::Day(2024, 4, 1), sample::Day(2024, 4, 29),
                            sample::Day(2024, 5, 27)};
    std::vector<Span> spans;
    for (double first : grids)
        spans.push_back({first, first + 42});
    return spans;
}
// 2024 and 2023.
std::vector<Span> Years() {
    return {{sample::Day(2024, 1, 1), sample::Day(2025, 1, 1)},
            {sample::Day(2023, 1, 1), sample::Day(2024, 1, 1)}};
}

void BM_Week_10000Events(benchmark::State& state) {
    ListSpans(state, 10000, Weeks(), Before{10.5, 827});
}
void BM_MonthGrid_10000Events(benchmark::State& state) {
    ListSpans(state, 10000, MonthGrids(), Before{34.2, 727});
}
void BM_MonthGridWithoutTexts_10000Events(benchmark::State& state) {
    ListSpans(state, 10000, MonthGrids(), Before{34.5, 729}, false);
}
void BM_Year_10000Events(benchmark::State& state) {
    ListSpans(state, 10000, Years(), Before{169, 709});
}
void BM_Year_100000Events(benchmark::State& state) {
    ListSpans(state, 100000, Years(), Before{1404, 719});
}
// Before: about 720 bytes for each of 23.5 million copies, some 17 GB; not run.
void BM_Year_1000000Events(benchmark::State& state) {
    ListSpans(state, 1000000, Years(), std::nullopt);
}

void BestOf(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

BENCHMARK(BM_Week_10000Events)->Apply(BestOf);
BENCHMARK(BM_MonthGrid_10000Events)->Apply(BestOf);
BENCHMARK(BM_MonthGridWithoutTexts_10000Events)->Apply(BestOf);
BENCHMARK(BM_Year_10000Events)->Apply(BestOf);
BENCHMARK(BM_Year_100000Events)->Apply(BestOf);
BENCHMARK(BM_Year_1000000Events)->Apply(BestOf)->Iterations(1);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
