/*
 * Tells the fixed notice words from name announcements and checks whether a text can serve as a
 * network name; the checks run in order and the first that fails gives the reason.
 */
#include "shared-app/presence/datagrams.h"

#include <algorithm>
#include <array>

namespace kelmo {

bool isDatagramWord(std::string_view datagram) {
    static constexpr std::array words = {kManagerHere,   kLeaving,  kTakeCalendar,
                                         kTakeGroupOnly, kAllClose, kIChanged};
    return std::find(words.begin(), words.end(), datagram) != words.end();
}

std::string networkNameProblem(std::string_view name) {
    if (name.empty())
        return "it is empty";
    if (isDatagramWord(name))
        return "it is a word of the programs' network messages";
    if (name.size() > kMaxNetworkNameLength)
        return "it is longer than " + std::to_string(kMaxNetworkNameLength) + " characters";
    const bool forbidden = std::any_of(name.begin(), name.end(), [](char c) {
        // Plain char may be signed: without the cast a byte such as 0xE9 would be negative, count
        // as below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '[' || c == ']' || c == '=';
    });
    if (forbidden)
        return "it holds \"[\", \"]\", \"=\" or a control character";
    return {};
}

} // namespace kelmo
