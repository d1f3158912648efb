#pragma once
// What leaves the group calendar with a user: the events that belong to the
// user alone go; the events shared with other users stay theirs and only
// lose the user. An exception follows its series: it goes with a series that
// goes, and one of a series that stays stays with it.
#include <string>

namespace kelmo {

class TSchedulerStorage;
class Variant;

void RemoveUserFromEvents(TSchedulerStorage& store, const Variant& user);

// How many events go with the user of the name: the single events and the
// series that are the user's alone, a series counted once with its
// exceptions.
int EventsGoingWithUser(TSchedulerStorage& store, const std::string& name);

// The events of the user as above, then the first resource whose name equals
// the name as resource names compare; both inside one update bracket of the
// store, closed also when a step fails.
void RemoveUser(TSchedulerStorage& store, const std::string& name);

} // namespace kelmo
