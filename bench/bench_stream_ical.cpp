// Loading and saving calendars in the calendar stream, side by side with
// libical parsing the same events written as iCalendar text and with a plain
// copy of the stream's bytes; loading into a store that holds the calendar
// already; freeing a loaded store beside its load. The loaded calendar's heap
// is measured against the stream's size and per event.
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/recurrence_info_data.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resource_id_codec.h"
#include "calendar-store/stream/memory_stream.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <libical/ical.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>

// Heap accounting of every C++ allocation: what is held now and the most held
// at once, in usable bytes plus the allocator's per-chunk header.
// Counted only while the heap benchmark runs, so that the timed benchmarks pay
// nothing for it.
namespace {
bool gCounting = false;
std::size_t gHeld = 0;
std::size_t gPeak = 0;

void* Allocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (gCounting) {
        gHeld += malloc_usable_size(p) + sizeof(std::size_t);
        gPeak = std::max(gPeak, gHeld);
    }
    return p;
}

void Free(void* p) noexcept {
    if (p && gCounting)
        gHeld -= std::min(gHeld, malloc_usable_size(p) + sizeof(std::size_t));
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}

namespace kelmo {
namespace {

const char* const kPeople[] = {"Anna", "Boris", "Clara", "Dmitri", "Eva", "Frank", "Greta", "Hugo"};
const char* const kSubjects[] = {"Budget review",
                                 "Dentist",
                                 "Team lunch",
                                 "Quarterly planning",
                                 "Call with supplier",
                                 "Interview: junior accountant",
                                 "Site visit",
                                 "Training: new billing system",
                                 "1:1",
                                 "Board meeting"};
const char* const kPlaces[] = {"",           "Room 2",      "Main Street 4, 2nd floor",
                               "Video call", "Head office", "Client site"};
const char* const kNotes[] = {
    "", "Bring the printed numbers for March.",
    "Agenda: 1. open items 2. vacation plan 3. new printer for the front desk. Minutes to Eva.",
    "Parking behind the building; ring twice.",
    "Please confirm by phone the day before. Documents are in the shared folder under "
    "Clients/2024/Contracts, ask Frank for access if needed."};

// What a record stands for: a plain event, the pattern of a series, or an
// exception of a series (an occurrence moved, or one deleted).
enum class Kind { Plain, Weekly, Monthly, Moved, Deleted };

struct GeneratedEvent {
    Kind kind = Kind::Plain;
    std::string caption, location, message;
    double start = 0, finish = 0;
    std::string firstResource, secondResource; // second empty: one resource only
    bool reminder = false;
    // An exception: the position of its pattern, the occurrence it stands for
    // and that occurrence's own start.
    int pattern = -1;
    int occurrence = 0;
    double originalStart = 0;
    // A moved occurrence keeps its pattern's caption unless it has its own.
    bool ownCaption = false;
};

bool IsException(const GeneratedEvent& e) {
    return e.kind == Kind::Moved || e.kind == Kind::Deleted;
}

constexpr int kOccurrences = 10;
constexpr double kUnixEpochDay = 25569; // 1970-01-01 in days since 1899-12-30

std::chrono::year_month_day CalendarDay(double date) {
    using namespace std::chrono;
    return year_month_day{sys_days{days{static_cast<int>(std::floor(date) - kUnixEpochDay)}}};
}

int DayOfMonth(double date) {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(date).day()));
}

// Monthly series start on day 28 at the latest, so that every month has the day.
double AddMonths(double date, int months) {
    const std::chrono::sys_days moved{CalendarDay(date) + std::chrono::months{months}};
    return moved.time_since_epoch().count() + kUnixEpochDay + (date - std::floor(date));
}

double OccurrenceStart(const GeneratedEvent& pattern, int occurrence) {
    return pattern.kind == Kind::Weekly ? pattern.start + 7 * occurrence
                                        : AddMonths(pattern.start, occurrence);
}

// Records as an office keeps them: about 30 % of them belong to weekly or
// monthly series of ten, each series with one occurrence moved and every
// second one with an occurrence deleted.
std::vector<GeneratedEvent> GenerateEvents(int count) {
    std::mt19937 random(4711);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<GeneratedEvent> events;
    events.reserve(count + 2);
    for (int i = 0; static_cast<int>(events.size()) < count; ++i) {
        GeneratedEvent e;
        // Most captions name someone or something of their own; notes are
        // mostly templates with a detail of their own.
        e.caption = kSubjects[pick(10)];
        if (pick(3) != 0)
            e.caption += std::string(": ") + kPeople[pick(8)] + " " + std::to_string(pick(5000));
        e.location = kPlaces[pick(6)];
        e.message = kNotes[pick(5)];
        if (!e.message.empty() && pick(2) == 0)
            e.message += " Ref. " + std::to_string(100000 + i) + ".";
        const double day = 45000 + pick(900);
        e.start = day + (8 * 60 + 15 * pick(36)) / 1440.0;
        e.finish = e.start + (15 + 15 * pick(8)) / 1440.0;
        const int first = pick(8);
        e.firstResource = kPeople[first];
        if (pick(6) == 0) // about one event in six is shared by two people
            e.secondResource = kPeople[(first + 1 + pick(7)) % 8];
        e.reminder = pick(2) == 0;
        const bool series = pick(100) < 15;
        if (series)
            e.kind = pick(2) == 0 ? Kind::Weekly : Kind::Monthly;
        if (e.kind == Kind::Monthly && DayOfMonth(e.start) > 28) {
            const double back = DayOfMonth(e.start) - 28;
            e.start -= back;
            e.finish -= back;
        }
        const int pattern = static_cast<int>(events.size());
        events.push_back(e);
        if (!series)
            continue;
        const int moved = 1 + pick(kOccurrences - 1);
        GeneratedEvent exception = e;
        exception.kind = Kind::Moved;
        exception.pattern = pattern;
        exception.occurrence = moved;
        exception.originalStart = OccurrenceStart(e, moved);
        exception.start = exception.originalStart + 1 / 24.0; // an hour later
        exception.finish = exception.start + (e.finish - e.start);
        exception.ownCaption = pick(3) == 0;
        if (exception.ownCaption)
            exception.caption += " (moved)";
        events.push_back(exception);
        if (pick(2) == 0) {
            exception.kind = Kind::Deleted;
            exception.occurrence = 1 + (moved + pick(kOccurrences - 2)) % (kOccurrences - 1);
            exception.originalStart = OccurrenceStart(e, exception.occurrence);
            exception.start = exception.originalStart;
            exception.finish = exception.start + (e.finish - e.start);
            exception.caption = e.caption;
            exception.ownCaption = false;
            events.push_back(exception);
        }
    }
    events.resize(count);
    return events;
}

int WholeDay(double date) {
    return static_cast<int>(std::floor(date));
}

// The 40-byte recurrence record a store keeps in RecurrenceInfo of every
// event: the defaults with the event's own dismiss date, and for a series
// its rule (an exception keeps its pattern's).
std::string RecurrenceRecord(const GeneratedEvent& e, const std::vector<GeneratedEvent>& events) {
    const GeneratedEvent& series = e.pattern >= 0 ? events[e.pattern] : e;
    TSchedulerEventRecurrenceInfoData data = DefaultRecurrenceInfoData();
    data.DismissDate = WholeDay(series.start) - 1;
    if (series.kind == Kind::Weekly || series.kind == Kind::Monthly) {
        data.Count = kOccurrences;
        data.Recurrence = series.kind == Kind::Weekly ? reWeekly : reMonthly;
        data.OccurDays = static_cast<std::uint8_t>(1u << ((WholeDay(series.start) + 6) % 7));
        data.DayNumber = DayOfMonth(series.start);
    }
    return RecurrenceInfoDataToString(data);
}

int EventTypeOf(Kind kind) {
    switch (kind) {
    case Kind::Plain:
        return etNone;
    case Kind::Weekly:
    case Kind::Monthly:
        return etPattern;
    case Kind::Moved:
        return etCustom;
    case Kind::Deleted:
        return etException;
    }
    return etNone;
}

// Fills a program store the way the programs' event editor leaves events: a
// moved occurrence holds Null where it follows its pattern, a deleted one a
// full copy of it.
void Fill(TSchedulerStorage& storage, const std::vector<GeneratedEvent>& events) {
    storage.BeginUpdate(); // one rebuild of the events at the end
    auto& table = storage.DataController();
    table.SetRecordCount(static_cast<int>(events.size()));
    for (int r = 0; r < static_cast<int>(events.size()); ++r) {
        const GeneratedEvent& e = events[r];
        const int id = (e.pattern >= 0 ? e.pattern : r) + 1;
        const bool follows = e.kind == Kind::Moved; // Null where the pattern's value holds
        const auto own = [&](int item, const Variant& value) {
            if (!follows)
                table.SetValue(r, item, value);
        };
        if (!follows || e.ownCaption)
            table.SetValue(r, 0, Variant(e.caption));
        table.SetValue(r, 1, Variant(EventTypeOf(e.kind)));
        table.SetValue(r, 2, Variant::Date(e.finish));
        own(3, Variant(0x20000000));
        own(4, Variant(e.location));
        own(5, Variant(e.message));
        own(6, Variant(2 | (e.reminder ? 4 : 0)));
        if (IsException(e))
            table.SetValue(r, 7, Variant(e.pattern + 1));
        table.SetValue(r, 8, Variant(IsException(e) ? e.occurrence : -1));
        table.SetValue(r, 9, Variant(RecurrenceRecord(e, events)));
        table.SetValue(r, 10, Variant::Date(e.start - 15 / 1440.0));
        own(11, Variant(e.reminder ? 15 : -2));
        table.SetValue(r, 12,
                       e.secondResource.empty()
                           ? Variant(e.firstResource)
                           : VariantToFieldValue(Variant::Array(
                                 {Variant(e.firstResource), Variant(e.secondResource)})));
        table.SetValue(r, 13, Variant::Date(e.start));
        own(14, Variant(2));
        own(18, Variant(e.reminder ? "Yes" : "No"));
        own(24, Variant(e.firstResource));
        std::string key = "K"; // not "K" + ...: GCC 12 warns of a false overlap
        key += std::to_string(100000 + id);
        own(29, Variant(key));
    }
    storage.EndUpdate();
}

std::string IcalTime(double days) {
    // Days since 1899-12-30 to a UTC date-time text.
    const long long seconds = static_cast<long long>((days - kUnixEpochDay) * 86400.0 + 0.5);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// The same events as iCalendar text: a series with its rule and the dates of
// its deleted occurrences, a moved occurrence as a component of the series'
// UID for its own date.
std::string IcalText(const std::vector<GeneratedEvent>& events) {
    static const char* const kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    std::vector<std::vector<double>> deleted(events.size());
    for (const GeneratedEvent& e : events) {
        if (e.kind == Kind::Deleted)
            deleted[e.pattern].push_back(e.originalStart);
    }
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelmo//Bench//EN\r\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const GeneratedEvent& e = events[i];
        if (e.kind == Kind::Deleted)
            continue;
        const std::size_t id = (e.pattern >= 0 ? e.pattern : i) + 1;
        text += "BEGIN:VEVENT\r\nUID:K" + std::to_string(100000 + id) + "@kelmo\r\n";
        text += "DTSTAMP:" + IcalTime(45000) + "\r\n";
        if (e.kind == Kind::Moved)
            text += "RECURRENCE-ID:" + IcalTime(e.originalStart) + "\r\n";
        text += "DTSTART:" + IcalTime(e.start) + "\r\nDTEND:" + IcalTime(e.finish) + "\r\n";
        text += "SUMMARY:" + e.caption + "\r\n";
        if (!e.location.empty())
            text += "LOCATION:" + e.location + "\r\n";
        if (!e.message.empty())
            text += "DESCRIPTION:" + e.message + "\r\n";
        text += "STATUS:CONFIRMED\r\nTRANSP:OPAQUE\r\n";
        text += "RESOURCES:" + e.firstResource +
                (e.secondResource.empty() ? "" : "," + e.secondResource) + "\r\n";
        if (e.kind == Kind::Weekly)
            text += std::string("RRULE:FREQ=WEEKLY;COUNT=10;BYDAY=") +
                    kDays[(WholeDay(e.start) + 6) % 7] + "\r\n";
        if (e.kind == Kind::Monthly)
            text += "RRULE:FREQ=MONTHLY;COUNT=10\r\n";
        for (double date : deleted[i])
            text += "EXDATE:" + IcalTime(date) + "\r\n";
        if (e.reminder)
            text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\n"
                    "TRIGGER:-PT15M\r\nEND:VALARM\r\n";
        text += "END:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    return text;
}

struct Calendar {
    std::string stream;
    std::string ical;
};

const Calendar& CalendarOf(int count) {
    static std::map<int, Calendar> calendars;
    auto at = calendars.find(count);
    if (at == calendars.end()) {
        const auto events = GenerateEvents(count);
        TSchedulerStorage storage;
        DeclareProgramCustomFields(storage);
        Fill(storage, events);
        at = calendars.emplace(count, Calendar{storage.GetBinaryData(), IcalText(events)}).first;
    }
    return at->second;
}

void SetSizeCounters(benchmark::State& state, const Calendar& calendar) {
    state.counters["stream_bytes"] = static_cast<double>(calendar.stream.size());
    state.counters["ical_bytes"] = static_cast<double>(calendar.ical.size());
}

void BM_StreamLoad(benchmark::State& state) {
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<TSchedulerStorage>();
        DeclareProgramCustomFields(*storage);
        MemoryStream stream(calendar.stream);
        state.ResumeTiming();
        storage->LoadFromStream(stream);
        benchmark::DoNotOptimize(storage->GetEventCount());
        state.PauseTiming();
        storage.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(calendar.stream.size()));
    SetSizeCounters(state, calendar);
}

// A program store holding the calendar.
std::unique_ptr<TSchedulerStorage> LoadedStore(const Calendar& calendar) {
    auto storage = std::make_unique<TSchedulerStorage>();
    DeclareProgramCustomFields(*storage);
    MemoryStream stream(calendar.stream);
    storage->LoadFromStream(stream);
    return storage;
}

// Loading a calendar into a store that holds it already, as a program does
// with each new group calendar: the records it held are kept aside until
// the load has succeeded, and the events of the records that stay are kept.
void BM_StreamReload(benchmark::State& state) {
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    const auto storage = LoadedStore(calendar);
    for (auto _ : state) {
        MemoryStream stream(calendar.stream);
        storage->LoadFromStream(stream);
        benchmark::DoNotOptimize(storage->GetEventCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(calendar.stream.size()));
    SetSizeCounters(state, calendar);
}

// Freeing a loaded store, and what that takes against its load.
void BM_StreamFree(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    Clock::duration loading{}, freeing{};
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<TSchedulerStorage>();
        DeclareProgramCustomFields(*storage);
        MemoryStream stream(calendar.stream);
        const Clock::time_point loadStart = Clock::now();
        storage->LoadFromStream(stream);
        loading += Clock::now() - loadStart;
        state.ResumeTiming();
        const Clock::time_point freeStart = Clock::now();
        storage.reset();
        freeing += Clock::now() - freeStart;
    }
    state.counters["free_per_load"] =
        std::chrono::duration<double>(freeing) / std::chrono::duration<double>(loading);
    SetSizeCounters(state, calendar);
}

void BM_StreamSave(benchmark::State& state) {
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    const auto storage = LoadedStore(calendar);
    for (auto _ : state) {
        MemoryStream stream;
        storage->SaveToStream(stream);
        benchmark::DoNotOptimize(stream.Size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(calendar.stream.size()));
    SetSizeCounters(state, calendar);
}

void BM_IcalParse(benchmark::State& state) {
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        icalcomponent* component = icalparser_parse_string(calendar.ical.c_str());
        benchmark::DoNotOptimize(component);
        icalcomponent_free(component);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(calendar.ical.size()));
    SetSizeCounters(state, calendar);
}

void BM_MemcpyStreamBytes(benchmark::State& state) {
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    std::string copy(calendar.stream.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), calendar.stream.data(), calendar.stream.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(calendar.stream.size()));
    SetSizeCounters(state, calendar);
}

// Heap of loading a stream: what the store holds afterwards and the most held
// at once while loading, both against the stream's size.
void MeasureLoadedHeap(benchmark::State& state, const std::string& bytes) {
    double retained = 0, peak = 0, events = 0;
    for (auto _ : state) {
        MemoryStream stream(bytes);
        gHeld = gPeak = 0;
        gCounting = true;
        auto storage = std::make_unique<TSchedulerStorage>();
        DeclareProgramCustomFields(*storage);
        storage->LoadFromStream(stream);
        gCounting = false;
        retained = static_cast<double>(gHeld);
        peak = static_cast<double>(gPeak);
        events = storage->GetEventCount();
        storage.reset();
    }
    const double size = static_cast<double>(bytes.size());
    state.counters["retained_bytes"] = retained;
    state.counters["retained_per_stream_byte"] = retained / size;
    state.counters["peak_bytes"] = peak;
    state.counters["peak_per_stream_byte"] = peak / size;
    state.counters["events"] = events;
    state.counters["retained_per_event"] = events > 0 ? retained / events : 0;
}

void BM_StreamLoadedHeap(benchmark::State& state) {
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    MeasureLoadedHeap(state, calendar.stream);
    SetSizeCounters(state, calendar);
}

// What a hostile peer can send: one record that fills every column, then the
// records that take the fewest bytes: without data (the single byte that says
// so), or with data whose every field is null.
std::string HostileStream(int records, bool laterRecordsWithData) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    // The record count is the last Integer of an empty calendar's stream.
    const std::size_t countAt = storage.GetBinaryData().size() - 4;
    auto& table = storage.DataController();
    table.SetRecordCount(1);
    for (int item = 0; item < table.GetItemCount(); ++item)
        table.SetValue(0, item, Variant(std::to_string(item)));
    std::string bytes = storage.GetBinaryData();
    for (int i = 0; i < 4; ++i)
        bytes[countAt + i] = static_cast<char>(static_cast<unsigned>(records) >> (8 * i));
    // With data: the no-data byte 0, the ID 0, a null flag per field.
    const std::string later = laterRecordsWithData
                                  ? std::string(5, '\0') + std::string(table.GetItemCount(), '\1')
                                  : std::string(1, '\1');
    for (int record = 1; record < records; ++record)
        bytes += later;
    return bytes;
}

void BM_HostileStreamLoadedHeap(benchmark::State& state) {
    const std::string bytes = HostileStream(static_cast<int>(state.range(0)), false);
    MeasureLoadedHeap(state, bytes);
    state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}

void BM_NullRecordsStreamLoadedHeap(benchmark::State& state) {
    const std::string bytes = HostileStream(static_cast<int>(state.range(0)), true);
    MeasureLoadedHeap(state, bytes);
    state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}

#define KELMO_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_StreamLoad) KELMO_SIZES;
BENCHMARK(BM_IcalParse) KELMO_SIZES;
BENCHMARK(BM_StreamReload) KELMO_SIZES;
BENCHMARK(BM_StreamFree) KELMO_SIZES;
BENCHMARK(BM_StreamSave) KELMO_SIZES;
BENCHMARK(BM_MemcpyStreamBytes) KELMO_SIZES;
BENCHMARK(BM_StreamLoadedHeap)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostileStreamLoadedHeap)
    ->Arg(100000)
    ->Arg(3000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NullRecordsStreamLoadedHeap)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
