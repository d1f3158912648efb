#pragma once
// The words the programs pass to each other by UDP broadcast. A datagram is
// the bytes of one 8-bit text, compared whole, byte for byte; anything that is
// none of these words is a name announcement.
#include <string>
#include <string_view>

namespace kelmo {

constexpr std::string_view kManagerHere = "O!M";        // the serving manager, after its name
constexpr std::string_view kLeaving = "n!o";            // the sender leaves the network
constexpr std::string_view kTakeCalendar = "Zabiraite"; // fetch the group calendar, both parts
constexpr std::string_view kTakeGroupOnly = "ZabirVGr"; // fetch it after a merge: group part only
constexpr std::string_view kAllClose = "VsemZakr";      // the manager changes the group calendar
constexpr std::string_view kIChanged = "IamIzmen";      // a user uploaded its own calendar

bool isDatagramWord(std::string_view datagram);

// The longest host name a computer can have, and so the longest network name.
constexpr std::size_t kMaxNetworkNameLength = 63;

// Why a text cannot be a program's name on the network, or an empty text when
// it can: a datagram word would be taken for a notice by every program, and
// brackets, "=" and control characters would break the section of the own
// resource in the calendar files.
std::string networkNameProblem(std::string_view name);

} // namespace kelmo
