#pragma once
// A calendar file starts with the calendar stream; its sections follow the
// stream's last byte. The profile-file reader and writer look for sections
// only after that point, so no text inside an event is taken for a section.
#include <cstddef>
#include <string_view>

namespace kelmo {

// The length of the calendar stream at the start of the bytes: 0 when they do
// not start with one (a file of sections only), all of them when the stream
// cannot be followed to its end (a damaged stream hides no sections).
// The stream is followed by the value types its own header names, so a
// stream of an older schema is measured as well.
std::size_t CalendarStreamLength(std::string_view bytes);

} // namespace kelmo
