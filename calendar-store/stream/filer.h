#pragma once

#include "calendar-store/core/variant.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/string_pool.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kelmo {

// Variant arrays nest at most this deep in a stream; a deeper one is refused
// on reading (before anything is allocated for it) and on writing.
inline constexpr int kMaxVariantNesting = 32;

// A little-endian number at these bytes: one load where the machine is
// little-endian as the stream is, since a load reads millions of them.
template <class T> T LoadLittle(const std::uint8_t* at) {
    T value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, at, sizeof(T));
    } else {
        for (int i = sizeof(T) - 1; i >= 0; --i)
            value = static_cast<T>((value << 8) | at[i]);
    }
    return value;
}

// Binds a stream for the primitive readers and writers of the calendar stream:
// little-endian two's complement, no alignment, no padding.
class TFiler {
public:
    explicit TFiler(MemoryStream& stream) : stream_(stream) {}
    MemoryStream& Stream() const { return stream_; }

protected:
    MemoryStream& stream_;
};

// Every read is exact: fewer bytes than asked raises "Stream read error", and
// every length is checked against the bytes that remain before anything is
// allocated for it.
class TReader : public TFiler {
    // owed: the bytes that the elements still to come of the arrays around
    // this value take at least, one each.
    Variant ReadVariantAt(int depth, std::size_t owed);
    StringPool* pool_ = nullptr;

public:
    using TFiler::TFiler;
    // Lets the texts read from here share blocks through the pool.
    TReader(MemoryStream& stream, StringPool& pool) : TFiler(stream), pool_(&pool) {}

    bool ReadBoolean() { return ReadByte() != 0; }
    std::uint8_t ReadByte() { return *stream_.Take(1); }
    std::int8_t ReadShortInt() { return static_cast<std::int8_t>(ReadByte()); }
    char ReadChar() { return static_cast<char>(ReadByte()); }
    std::uint16_t ReadWord() { return ReadLittle<std::uint16_t>(); }
    std::int16_t ReadSmallInt() { return static_cast<std::int16_t>(ReadWord()); }
    std::int32_t ReadInteger() { return static_cast<std::int32_t>(ReadCardinal()); }
    std::uint32_t ReadCardinal() { return ReadLittle<std::uint32_t>(); }
    std::int64_t ReadLargeInt() { return static_cast<std::int64_t>(ReadLittle<std::uint64_t>()); }
    float ReadSingle();
    double ReadDateTime() { return ReadDouble(); }
    double ReadDouble() { return std::bit_cast<double>(ReadLittle<std::uint64_t>()); }
    // The 10-byte extended Float, rounded to the nearest double.
    double ReadFloat();
    // The amount times 10 000.
    std::int64_t ReadCurrency() { return ReadLargeInt(); }
    // Integer byte count, then the 8-bit text.
    std::string ReadString();
    // Integer character count, then UTF-16LE.
    std::u16string ReadWideString();
    // An 8-bit string value of a known length, pooled when there is a pool.
    Variant ReadStringValue(std::size_t count) {
        const std::string_view text(reinterpret_cast<const char*>(stream_.Take(count)), count);
        return pool_ ? pool_->Text(text, stream_.Remaining()) : Variant(text);
    }
    // An 8-bit string value after its Integer count.
    Variant ReadStringValue() { return ReadStringValue(CheckedCount(ReadInteger(), 1)); }
    // A tagged value; a tag outside the format is a read error.
    Variant ReadVariant();

private:
    [[noreturn]] static void FailRead();
    // A count of units read from the stream, checked against the bytes that
    // remain before anything is allocated for it; a negative count is never
    // written by a writer.
    std::size_t CheckedCount(std::int32_t count, std::size_t unitSize) const {
        if (count < 0 || static_cast<std::size_t>(count) * unitSize > stream_.Remaining())
            FailRead();
        return static_cast<std::size_t>(count);
    }
    template <class T> T ReadLittle() { return LoadLittle<T>(stream_.Take(sizeof(T))); }
};

class TWriter : public TFiler {
    void WriteVariantAt(const Variant& value, int depth);
    void WriteTaggedInteger(std::int64_t value);

public:
    using TFiler::TFiler;

    void WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
    void WriteByte(std::uint8_t value) { stream_.WriteByte(value); }
    void WriteShortInt(std::int8_t value) { WriteByte(static_cast<std::uint8_t>(value)); }
    void WriteChar(char value) { WriteByte(static_cast<std::uint8_t>(value)); }
    void WriteWord(std::uint16_t value) { WriteLittle(value, 2); }
    void WriteSmallInt(std::int16_t value) { WriteLittle(static_cast<std::uint16_t>(value), 2); }
    void WriteInteger(std::int32_t value) { WriteLittle(static_cast<std::uint32_t>(value), 4); }
    void WriteCardinal(std::uint32_t value) { WriteLittle(value, 4); }
    void WriteLargeInt(std::int64_t value) { WriteLittle(static_cast<std::uint64_t>(value), 8); }
    void WriteSingle(float value);
    void WriteDateTime(double value) { WriteDouble(value); }
    void WriteDouble(double value);
    void WriteFloat(double value);
    void WriteCurrency(std::int64_t value) { WriteLargeInt(value); }
    // Fails with "Stream write error" for texts longer than an Integer can count.
    void WriteString(std::string_view value);
    void WriteWideString(const std::u16string& value);
    void WriteBytes(const void* data, std::size_t count) { stream_.Write(data, count); }
    // A tagged value; integers take the narrowest tag whose range holds them.
    void WriteVariant(const Variant& value);

private:
    void WriteLittle(std::uint64_t value, int size) {
        std::uint8_t bytes[8];
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        stream_.Write(bytes, static_cast<std::size_t>(size));
    }
};

} // namespace kelmo
