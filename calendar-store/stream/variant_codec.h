#pragma once

#include <cstdint>

namespace kelmo {

// The tag bytes of a tagged value. Tags 7, 10, 11, 14 and 20 to 255 are not
// part of the format.
enum class VariantTag : std::uint8_t {
    Null = 0,
    Array = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Float = 5,
    ShortString = 6,
    False = 8,
    True = 9,
    String = 12,
    Empty = 13,
    Single = 15,
    Currency = 16,
    Date = 17,
    WideString = 18,
    Int64 = 19,
};

} // namespace kelmo
