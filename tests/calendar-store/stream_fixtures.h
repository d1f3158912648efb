// Expected calendar-stream bytes, assembled by hand from the format's tables so
// that the tests compare the writer against an independent picture of the
// bytes rather than against the reader.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kelmo::fixtures {

class Bytes {
public:
    Bytes& Byte(unsigned value) {
        text_.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    Bytes& Raw(std::initializer_list<unsigned> values) {
        for (unsigned v : values)
            Byte(v);
        return *this;
    }
    Bytes& Little(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            Byte(static_cast<unsigned>(value >> (8 * i)));
        return *this;
    }
    Bytes& Integer(std::int32_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
    Bytes& Text(std::string_view text) {
        text_.append(text);
        return *this;
    }
    // Integer count, then the text.
    Bytes& String(std::string_view text) {
        return Integer(static_cast<std::int32_t>(text.size())).Text(text);
    }
    Bytes& Double(double value) {
        std::uint64_t bits;
        static_assert(sizeof bits == sizeof value);
        __builtin_memcpy(&bits, &value, sizeof bits);
        return Little(bits, 8);
    }
    const std::string& Str() const { return text_; }
    std::size_t Size() const { return text_.size(); }

private:
    std::string text_;
};

// The value type class names of the 30 columns of a program store.
inline constexpr std::string_view kProgramSchema = "SIDISSIIIVDIVDIIISSSSSSSSSISSS";

inline std::string_view ClassNameOf(char letter) {
    switch (letter) {
    case 'S':
        return "TStringValueType";
    case 'I':
        return "TIntegerValueType";
    case 'D':
        return "TDateTimeValueType";
    default:
        return "TVariantValueType";
    }
}

// "DataController1", the field count and the class names of a schema.
inline Bytes Header(std::string_view schema = kProgramSchema) {
    Bytes bytes;
    bytes.String("DataController1").Integer(static_cast<std::int32_t>(schema.size()));
    for (char letter : schema)
        bytes.String(ClassNameOf(letter));
    return bytes;
}

} // namespace kelmo::fixtures
