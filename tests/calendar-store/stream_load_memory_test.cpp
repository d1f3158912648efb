// What loading a calendar stream costs in heap, whatever its bytes say. Every
// C++ allocation of this test program is counted by the size it asked for, so
// the figures are the same on every run and under every allocator.
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "tests/calendar-store/stream_fixtures.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {

// Bytes asked for and not yet given back, and the most of them while a
// measure runs. Each block carries its size in front of it.
std::size_t gHeld = 0;
std::size_t gPeak = 0;
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kSizeHeader));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    gHeld += size;
    gPeak = std::max(gPeak, gHeld);
    return block + kSizeHeader;
}

void Free(void* p) noexcept {
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - kSizeHeader;
    gHeld -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// Every form that a block with a size header may pass through: the sanitizers
// bring forms of their own for any left out.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateOrNull(size);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}

namespace kelmo {
namespace {

using fixtures::Bytes;
using fixtures::Header;
using fixtures::kProgramSchema;

// A loaded calendar may hold at most this many heap bytes per stream byte at
// any moment of the load. A generated calendar of ordinary events needs about
// 2.4; a record whose fields are all null is the costliest thing a stream can
// say: 35 bytes that become a row of values and an event.
constexpr double kMostHeapPerStreamByte = 24;

// A record of the program schema whose every field holds a value.
Bytes FullRecord(std::int32_t id) {
    Bytes bytes;
    bytes.Byte(0).Integer(id);
    for (char letter : kProgramSchema) {
        bytes.Byte(0);
        switch (letter) {
        case 'S':
            bytes.String("Budget review");
            break;
        case 'I':
            bytes.Integer(2);
            break;
        case 'D':
            bytes.Double(45422.375);
            break;
        default:
            bytes.Raw({6, 4}).Text("Anna");
            break;
        }
    }
    return bytes;
}

Bytes NullRecord(std::int32_t id) {
    Bytes bytes;
    bytes.Byte(0).Integer(id);
    for (std::size_t i = 0; i < kProgramSchema.size(); ++i)
        bytes.Byte(1);
    return bytes;
}

constexpr int kRecords = 20000;

std::string FullRecords() {
    Bytes bytes = Header().Integer(kRecords);
    for (int i = 0; i < kRecords; ++i)
        bytes.Text(FullRecord(i + 1).Str());
    return bytes.Str();
}

std::string FullRecordThenRecordsWithoutData() {
    Bytes bytes = Header().Integer(kRecords).Text(FullRecord(1).Str());
    for (int i = 1; i < kRecords; ++i)
        bytes.Byte(1);
    return bytes.Str();
}

std::string FullRecordThenNullRecords() {
    Bytes bytes = Header().Integer(kRecords).Text(FullRecord(1).Str());
    for (int i = 1; i < kRecords; ++i)
        bytes.Text(NullRecord(i + 1).Str());
    return bytes.Str();
}

// Variant arrays nested as deep as the format lets them, each declaring as
// many elements as the bytes left could hold, the innermost holding them all
// as Nulls; the outer ones then end early.
std::string NestedArraysDeclaringEveryByteLeft() {
    constexpr int kDepth = 31;
    constexpr int kElements = 200000;
    Bytes bytes = Header().Integer(1).Byte(0).Integer(1);
    for (int field = 0; field < 9; ++field) // up to RecurrenceInfo, a Variant column
        bytes.Byte(1);
    bytes.Byte(0);
    for (int level = 0; level < kDepth; ++level)
        bytes.Byte(1).Byte(4).Integer(kElements);
    for (int i = 0; i < kElements; ++i)
        bytes.Byte(0);
    return bytes.Str();
}

struct Measured {
    double peakPerStreamByte;
    int events;
    std::string error;
};

Measured MeasureLoad(const std::string& bytes) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    MemoryStream stream(bytes);
    const std::size_t before = gHeld;
    gPeak = gHeld;
    Measured measured{0, 0, ""};
    try {
        storage.LoadFromStream(stream);
    } catch (const StreamError& error) {
        measured.error = error.what();
    }
    measured.peakPerStreamByte =
        static_cast<double>(gPeak - before) / static_cast<double>(bytes.size());
    measured.events = storage.GetEventCount();
    return measured;
}

TEST(StreamLoadMemory, HeapStaysWithinASmallMultipleOfTheStream) {
    struct Case {
        const char* name;
        std::string bytes;
        int events;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"full records", FullRecords(), kRecords, ""},
        // What a load sets up besides the records (a pool of texts, chunks
        // for them) grows with the stream: a short one costs little.
        {"one full record", Header().Integer(1).Text(FullRecord(1).Str()).Str(), 1, ""},
        // A record without data holds nothing to keep.
        {"full record, then records without data", FullRecordThenRecordsWithoutData(), 1, ""},
        {"full record, then records with every field null", FullRecordThenNullRecords(), kRecords,
         ""},
        {"nested arrays declaring every byte left", NestedArraysDeclaringEveryByteLeft(), 0,
         "Stream read error"},
    };
    for (const Case& c : cases) {
        const Measured measured = MeasureLoad(c.bytes);
        EXPECT_LE(measured.peakPerStreamByte, kMostHeapPerStreamByte) << c.name;
        EXPECT_EQ(measured.events, c.events) << c.name;
        EXPECT_EQ(measured.error, c.error) << c.name;
    }
}

} // namespace
} // namespace kelmo
