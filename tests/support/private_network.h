#pragma once

// Tests that broadcast must run inside the namespace of scripts/in-netns.sh,
// whose only adapter besides loopback is "kelmo0"; elsewhere they skip, so no
// datagram of theirs can reach a real network.
#include "platform/net/network_info.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace kelmo::test {

inline std::optional<NetworkAdapter> privateTestAdapter() {
    const char* inNetns = std::getenv("KELMO_IN_NETNS");
    if (!inNetns || std::strcmp(inNetns, "1") != 0) {
        return std::nullopt;
    }
    const QList<NetworkAdapter> adapters = networkAdapters();
    if (adapters.size() != 1 || adapters.front().name != "kelmo0") {
        return std::nullopt;
    }
    return adapters.front();
}

inline constexpr const char* privateNetworkNeeded =
    "needs the private network namespace of scripts/in-netns.sh";

} // namespace kelmo::test
