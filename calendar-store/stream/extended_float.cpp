/*
 * Converts between a double and its ten stream bytes with integer arithmetic alone. Both
 * directions split the number into sign, exponent and significand, move the exponent from one bias
 * to the other and shift the fraction by 11 bits, the difference between a 63-bit and a 52-bit
 * fraction. Zeros, infinities, NaNs and subnormals take branches of their own. Widening a finite
 * number loses nothing, so only the way back to a double rounds.
 */
#include "calendar-store/stream/extended_float.h"

#include <bit>

namespace kelmo {
namespace {

constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

ExtendedBytes Pack(bool negative, unsigned exponent, std::uint64_t significand) {
    ExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    const unsigned top = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
    bytes[8] = static_cast<std::uint8_t>(top);
    bytes[9] = static_cast<std::uint8_t>(top >> 8);
    return bytes;
}

double Unpack(bool negative, unsigned exponent, std::uint64_t fraction) {
    const std::uint64_t bits =
        (negative ? kIntegerBit : 0) | (static_cast<std::uint64_t>(exponent) << 52) | fraction;
    return std::bit_cast<double>(bits);
}

// Rounds significand >> shift to nearest, ties to even (shift 1 to 64).
std::uint64_t ShiftRounded(std::uint64_t significand, int shift) {
    // A 64-bit value may not be shifted by 64, so that case is spelled out: nothing is kept and
    // the whole significand is the remainder.
    const std::uint64_t kept = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t rest =
        shift == 64 ? significand : significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1)))
        return kept + 1;
    return kept;
}

} // namespace

ExtendedBytes DoubleToExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & kDoubleFractionMask;

    if (exponent == 0x7FF) {
        // Infinity keeps only the integer bit; a NaN stays quiet with its payload.
        const std::uint64_t payload = fraction == 0 ? 0 : (fraction << 11) | (kIntegerBit >> 1);
        return Pack(negative, 0x7FFF, kIntegerBit | payload);
    }
    if (exponent == 0) {
        if (fraction == 0)
            return Pack(negative, 0, 0);
        // A subnormal double is a normal extended number.
        const int leading = std::countl_zero(fraction);
        // The value is fraction * 2^-1074, and moving its highest bit up to bit 63 is paid for in
        // the exponent: fraction 1 has 63 leading zeros, so the field becomes 16383 + 63 - 1074 -
        // 63 = 15309.
        return Pack(negative, static_cast<unsigned>(kExtendedBias + 63 - 1074 - leading),
                    fraction << leading);
    }
    return Pack(negative, static_cast<unsigned>(exponent - kDoubleBias + kExtendedBias),
                kIntegerBit | (fraction << 11));
}

double ExtendedToDouble(const ExtendedBytes& bytes) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[i];
    const unsigned top = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = static_cast<int>(top & 0x7FFFu);

    if (exponent == 0x7FFF) {
        const std::uint64_t payload = significand & ~kIntegerBit;
        if (payload == 0)
            return Unpack(negative, 0x7FF, 0);
        // Bit 51 keeps the fraction nonzero: a payload of 1 shifted right by 11 leaves 0, which
        // would read as infinity.
        return Unpack(negative, 0x7FF, (std::uint64_t{1} << 51) | (payload >> 11));
    }
    if (significand == 0)
        return Unpack(negative, 0, 0);

    // value = significand * 2^(e - bias - 63); the smallest exponent field also
    // stands for 1 - bias (denormals). Normalise so that bit 63 is set.
    const int leading = std::countl_zero(significand);
    significand <<= leading;
    const int power = (exponent == 0 ? 1 : exponent) - kExtendedBias - leading;

    if (power > kDoubleBias)
        return Unpack(negative, 0x7FF, 0);
    if (power >= 1 - kDoubleBias) {
        std::uint64_t mantissa = ShiftRounded(significand, 11); // 53 bits, maybe 2^53
        int biased = power + kDoubleBias;
        // Rounding can carry out of 53 bits: a significand of all ones becomes 2^53, so it is
        // halved and the exponent raised, which at the largest exponent ends in infinity.
        if (mantissa >> 53) {
            mantissa >>= 1;
            ++biased;
        }
        if (biased >= 0x7FF)
            return Unpack(negative, 0x7FF, 0);
        return Unpack(negative, static_cast<unsigned>(biased), mantissa & kDoubleFractionMask);
    }
    // Subnormal range: keep fewer bits; rounding up into 2^52 yields the
    // smallest normal through the bit layout itself.
    const int shift = 11 + (1 - kDoubleBias - power);
    // A power of -1074 gives shift 63 and keeps one bit; -1075 gives 64, where anything above half
    // rounds up to the smallest subnormal; below that, zero is the nearest double.
    if (shift > 64)
        return Unpack(negative, 0, 0);
    return Unpack(negative, 0, ShiftRounded(significand, shift));
}

} // namespace kelmo
