/*
 * Keeps a waiting line without duplicates in arrival order, from which the caller's test picks the
 * earliest user that passes, while those passed over keep their places.
 */
#include "manager-app/exchange/changed_users.h"

#include <algorithm>

namespace kelmo {

bool ChangedUsers::add(const ChangedUser& user) {
    if (std::find(waiting_.begin(), waiting_.end(), user) != waiting_.end())
        return false;
    waiting_.push_back(user);
    return true;
}

std::optional<ChangedUser>
ChangedUsers::takeFirst(const std::function<bool(const ChangedUser&)>& mayGo) {
    const auto first = std::find_if(waiting_.begin(), waiting_.end(), mayGo);
    if (first == waiting_.end())
        return std::nullopt;
    // Copied before the erase, which invalidates the iterator.
    ChangedUser user = *first;
    waiting_.erase(first);
    return user;
}

} // namespace kelmo
