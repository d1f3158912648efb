#pragma once
// The users whose calendars changed, in line in the order they said so. A
// user stands in the line once: saying so again keeps its place, so a busy
// user never pushes the others back.
#include "manager-app/exchange/exchange_host.h"

#include <deque>
#include <functional>
#include <optional>

namespace kelmo {

class ChangedUsers {
public:
    // False when the user stands in the line already.
    bool add(const ChangedUser& user);
    // Takes out the first user that may go now, if any.
    std::optional<ChangedUser> takeFirst(const std::function<bool(const ChangedUser&)>& mayGo);
    bool empty() const { return waiting_.empty(); }

private:
    std::deque<ChangedUser> waiting_;
};

} // namespace kelmo
