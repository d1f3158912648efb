#pragma once
// Copying events from one calendar into another as new events.
#include <functional>

namespace kelmo {

class TSchedulerEvent;
class TSchedulerStorage;
class Variant;

enum class CopyOrder { FirstToLast, LastToFirst };

// Inside one update bracket of the target: deletes every event of the target,
// then copies each event of the source that passes the filter, in the given
// order, as a new event (every field as its record holds it; shared with the
// resource when one is given). Copies get the target's own record IDs; the
// ParentID of a copied exception becomes the ID of its pattern's copy, whose
// values it goes on taking where it has none of its own, or null when its
// pattern was not copied, and it then holds those values itself. So a series
// keeps its exceptions as they show, and no exception joins a series it does
// not belong to.
void ReplaceEventsByCopies(const TSchedulerStorage& source, TSchedulerStorage& target,
                           CopyOrder order, const std::function<bool(const TSchedulerEvent&)>& keep,
                           const Variant* shareWith = nullptr);

// The same copies, added to the events the target holds.
void AddEventsByCopies(const TSchedulerStorage& source, TSchedulerStorage& target, CopyOrder order,
                       const std::function<bool(const TSchedulerEvent&)>& keep,
                       const Variant* shareWith = nullptr);

} // namespace kelmo
