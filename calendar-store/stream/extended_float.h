#pragma once

#include <array>
#include <cstdint>

namespace kelmo {

// The 10-byte x87 double-extended form of the stream's Float: 8 bytes of
// significand with an explicit integer bit, then 2 bytes holding the sign (top
// bit) and the 15-bit exponent (bias 16383), little-endian. Converted bit by
// bit so that the bytes do not depend on the compiler's long double.
using ExtendedBytes = std::array<std::uint8_t, 10>;

// Exact: every double has an extended form.
ExtendedBytes DoubleToExtended(double value);

// Rounds to the nearest double, ties to even; too large becomes an infinity,
// too small a (signed) zero, NaNs keep their sign and leading payload.
double ExtendedToDouble(const ExtendedBytes& bytes);

} // namespace kelmo
