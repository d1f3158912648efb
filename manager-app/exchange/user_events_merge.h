#pragma once
// The merge of one user's calendar into the group calendar.
#include <string>

namespace kelmo {

class TSchedulerStorage;
class Variant;

// Deletes every event shared with the resource, whole, also when it is shared
// with other resources as well; a series goes with its exceptions.
void DeleteEventsSharedWith(TSchedulerStorage& store, const Variant& resource);

// Inside one update bracket of the group calendar: every event of the user is
// deleted, then every event of the fetched calendar that is shared with the
// user is copied in, from the last to the first, still shared with the user;
// a copied exception follows its copied series.
void ReplaceUserEvents(TSchedulerStorage& group, const TSchedulerStorage& fetched,
                       const std::string& user);

} // namespace kelmo
