#pragma once
// A program's own resource takes a new name: the resource of the old name and
// every event shared with it. The other resources of a shared event stay, so
// the next merge does not take the event away from the other users.
#include <string>

namespace kelmo {

class TSchedulerStorage;

// What happens to events that belong to no resource: the user program's
// personal calendar holds only its own events, which then join the new name;
// the manager's group calendar keeps them as they are.
enum class EventsWithoutResource { JoinNewName, Keep };

// Inside one update bracket; the resource of the old name is found as
// resource names compare (resource_names.h).
void renameResource(TSchedulerStorage& store, const std::string& oldName,
                    const std::string& newName, EventsWithoutResource withoutResource);

} // namespace kelmo
