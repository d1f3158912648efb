#pragma once
// The question before a user's row is deleted: one click on the navigator
// would otherwise take the user, the events that are theirs alone and,
// through the next publication, the user's own calendar.
#include <string>

namespace kelmo {

class TSchedulerStorage;

// Names the user and how many events go with them; No unless the manager
// answers Yes.
bool ConfirmUserRemoval(TSchedulerStorage& store, const std::string& name);

} // namespace kelmo
