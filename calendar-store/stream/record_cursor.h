// Reads the records of a calendar stream straight from its bytes. A load reads
// millions of null flags and values: a position held here, in a register of
// the loop that reads them, costs no load and store of the stream's own for
// every one of them. The cursor is a small value: a loop that owns its copy
// keeps the position in a register, where one shared by reference would be
// stored and reloaded around every call. The calendar's own kinds (texts,
// Integers, dates and the tagged values its fields hold) are read here; any
// other kind, and arrays, through the stream's reader, which keeps the same
// rules.
#pragma once

#include "calendar-store/core/value_types.h"
#include "calendar-store/core/variant.h"
#include "calendar-store/stream/filer.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/string_pool.h"
#include "calendar-store/stream/value_codec.h"
#include "calendar-store/stream/variant_codec.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelmo {

class RecordCursor {
public:
    // Reads on from the reader's position; the texts go through the pool.
    RecordCursor(TReader& reader, StringPool& pool)
        : reader_(&reader), pool_(&pool), base_(reader.Stream().Data()),
          at_(base_ + reader.Stream().Position()), end_(base_ + reader.Stream().Size()) {}
    // The stream's position follows what was read: its owner calls this once
    // it is done, and after a failure (a failed read does so itself).
    void Sync() const { reader_->Stream().Seek(Position()); }

    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }
    bool ReadBoolean() { return *Take(1) != 0; }
    std::int32_t ReadInteger() { return static_cast<std::int32_t>(LoadLittle<std::uint32_t>(Take(4))); }

    // A field value in the encoding of its column's value type.
    [[gnu::always_inline]] Variant ReadValue(const TValueTypeClass& type) {
        switch (type.kind) {
        case ValueTypeKind::String:
            return Text(CheckedCount(ReadInteger()));
        case ValueTypeKind::Integer:
            return Variant::Int32(ReadInteger());
        case ValueTypeKind::DateTime:
            return Variant::Date(ReadDouble());
        case ValueTypeKind::Variant:
            return ReadTagged();
        default:
            Sync();
            return Resynced(ReadDataValue(*reader_, type));
        }
    }

private:
    const std::uint8_t* Take(std::size_t count) {
        if (count > Remaining())
            FailRead(*reader_, Position());
        const std::uint8_t* at = at_;
        at_ += count;
        return at;
    }
    // Leaves the stream where the failed read began, then throws; takes the
    // position rather than the cursor, which stays out of memory.
    [[noreturn]] static void FailRead(TReader& reader, std::size_t position);
    std::size_t Position() const { return static_cast<std::size_t>(at_ - base_); }
    // A byte count read from the stream: a negative one, or one larger than
    // the bytes left, comes from no writer.
    std::size_t CheckedCount(std::int32_t count) const {
        if (count < 0 || static_cast<std::size_t>(count) > Remaining())
            FailRead(*reader_, Position());
        return static_cast<std::size_t>(count);
    }
    double ReadDouble() { return std::bit_cast<double>(LoadLittle<std::uint64_t>(Take(8))); }
    // Kept in the loop: out of line, it would take the cursor's address and
    // hold the position in memory.
    [[gnu::always_inline]] Variant Text(std::size_t count) {
        const std::uint8_t* at = Take(count);
        return pool_->Text(std::string_view(reinterpret_cast<const char*>(at), count), Remaining());
    }
    // The tags a calendar's fields hold; the others, and arrays, are read
    // by the stream's reader from the tag on.
    [[gnu::always_inline]] Variant ReadTagged() {
        switch (static_cast<VariantTag>(*Take(1))) {
        case VariantTag::Null:
            return Variant::Null();
        case VariantTag::Int8:
            return Variant::Int8(static_cast<std::int8_t>(*Take(1)));
        case VariantTag::Int16:
            return Variant::Int16(static_cast<std::int16_t>(LoadLittle<std::uint16_t>(Take(2))));
        case VariantTag::Int32:
            return Variant::Int32(ReadInteger());
        case VariantTag::ShortString:
            return Text(*Take(1));
        case VariantTag::String:
            return Text(CheckedCount(ReadInteger()));
        case VariantTag::False:
            return Variant(false);
        case VariantTag::True:
            return Variant(true);
        case VariantTag::Empty:
            return Variant();
        case VariantTag::Date:
            return Variant::Date(ReadDouble());
        default:
            --at_;
            Sync();
            return Resynced(reader_->ReadVariant());
        }
    }
    Variant Resynced(Variant value) {
        at_ = base_ + reader_->Stream().Position();
        return value;
    }

    TReader* reader_;
    StringPool* pool_;
    const std::uint8_t* base_;
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

} // namespace kelmo
