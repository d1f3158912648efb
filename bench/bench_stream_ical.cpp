// Loading and saving calendars in the calendar stream, side by side with
// libical parsing the same events written as iCalendar text and with a plain
// copy of the stream's bytes. The loaded calendar's heap is measured against
// the stream's size.
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resource_id_codec.h"
#include "calendar-store/stream/memory_stream.h"

#include <algorithm>
#include <benchmark/benchmark.h>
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

struct GeneratedEvent {
    std::string caption, location, message;
    double start, finish;
    bool recurring;
    int weekday;
    std::string firstResource, secondResource; // second empty: one resource only
    int reminderMinutes;
    bool reminder;
};

std::vector<GeneratedEvent> GenerateEvents(int count) {
    std::mt19937 random(4711);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<GeneratedEvent> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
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
        e.recurring = pick(4) == 0;
        e.weekday = pick(5);
        const int first = pick(8);
        e.firstResource = kPeople[first];
        if (pick(6) == 0) // about one event in six is shared by two people
            e.secondResource = kPeople[(first + 1 + pick(7)) % 8];
        e.reminder = pick(2) == 0;
        e.reminderMinutes = e.reminder ? 15 : -2;
        events.push_back(std::move(e));
    }
    return events;
}

// The 40-byte recurrence record a store keeps in RecurrenceInfo of every
// event: dates of the event's own, and for a pattern its weekly rule (the
// exact layout does not matter to the stream).
std::string RecurrenceRecord(const GeneratedEvent& e) {
    std::string record(40, '\0');
    const double dismiss = static_cast<double>(static_cast<long long>(e.start)) - 1;
    std::memcpy(&record[0], &dismiss, sizeof dismiss);
    std::memcpy(&record[8], &e.start, sizeof e.start);
    if (e.recurring) {
        record[16] = 2; // weekly
        record[20] = static_cast<char>(1 << e.weekday);
        record[24] = 10; // ten occurrences
    }
    return record;
}

// Fills a program store the way the programs' event editor leaves events.
void Fill(TSchedulerStorage& storage, const std::vector<GeneratedEvent>& events) {
    storage.BeginUpdate(); // one rebuild of the events at the end
    auto& table = storage.DataController();
    table.SetRecordCount(static_cast<int>(events.size()));
    for (int r = 0; r < static_cast<int>(events.size()); ++r) {
        const GeneratedEvent& e = events[r];
        table.SetValue(r, 0, Variant(e.caption));
        table.SetValue(r, 1, Variant(e.recurring ? 1 : 0));
        table.SetValue(r, 2, Variant::Date(e.finish));
        table.SetValue(r, 3, Variant(0x20000000));
        table.SetValue(r, 4, Variant(e.location));
        table.SetValue(r, 5, Variant(e.message));
        table.SetValue(r, 6, Variant(2 | (e.reminder ? 4 : 0)));
        table.SetValue(r, 8, Variant(-1));
        table.SetValue(r, 9, Variant(RecurrenceRecord(e)));
        table.SetValue(r, 10, Variant::Date(e.start - 15 / 1440.0));
        table.SetValue(r, 11, Variant(e.reminderMinutes));
        table.SetValue(r, 12,
                       e.secondResource.empty()
                           ? Variant(e.firstResource)
                           : VariantToFieldValue(Variant::Array(
                                 {Variant(e.firstResource), Variant(e.secondResource)})));
        table.SetValue(r, 13, Variant::Date(e.start));
        table.SetValue(r, 14, Variant(2));
        table.SetValue(r, 18, Variant(e.reminder ? "Yes" : "No"));
        table.SetValue(r, 24, Variant(e.firstResource));
        std::string key = "K";
        key += std::to_string(100000 + r);
        table.SetValue(r, 29, Variant(key));
    }
    storage.EndUpdate();
}

std::string IcalTime(double days) {
    // Days since 1899-12-30 to a UTC date-time text.
    const long long seconds = static_cast<long long>((days - 25569.0) * 86400.0 + 0.5);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

std::string IcalText(const std::vector<GeneratedEvent>& events) {
    static const char* const kDays[] = {"MO", "TU", "WE", "TH", "FR"};
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelmo//Bench//EN\r\n";
    for (std::size_t i = 0; i < events.size(); ++i) {
        const GeneratedEvent& e = events[i];
        text += "BEGIN:VEVENT\r\nUID:K" + std::to_string(100000 + i) + "@kelmo\r\n";
        text += "DTSTAMP:" + IcalTime(45000) + "\r\n";
        text += "DTSTART:" + IcalTime(e.start) + "\r\nDTEND:" + IcalTime(e.finish) + "\r\n";
        text += "SUMMARY:" + e.caption + "\r\n";
        if (!e.location.empty())
            text += "LOCATION:" + e.location + "\r\n";
        if (!e.message.empty())
            text += "DESCRIPTION:" + e.message + "\r\n";
        text += "STATUS:CONFIRMED\r\nTRANSP:OPAQUE\r\n";
        text += "RESOURCES:" + e.firstResource +
                (e.secondResource.empty() ? "" : "," + e.secondResource) + "\r\n";
        if (e.recurring)
            text += std::string("RRULE:FREQ=WEEKLY;COUNT=10;BYDAY=") + kDays[e.weekday] + "\r\n";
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

void BM_StreamSave(benchmark::State& state) {
    const Calendar& calendar = CalendarOf(static_cast<int>(state.range(0)));
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    MemoryStream input(calendar.stream);
    storage.LoadFromStream(input);
    for (auto _ : state) {
        MemoryStream stream;
        storage.SaveToStream(stream);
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
    double retained = 0, peak = 0;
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
        storage.reset();
    }
    const double size = static_cast<double>(bytes.size());
    state.counters["retained_bytes"] = retained;
    state.counters["retained_per_stream_byte"] = retained / size;
    state.counters["peak_bytes"] = peak;
    state.counters["peak_per_stream_byte"] = peak / size;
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
BENCHMARK(BM_StreamSave) KELMO_SIZES;
BENCHMARK(BM_MemcpyStreamBytes) KELMO_SIZES;
BENCHMARK(BM_StreamLoadedHeap)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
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
