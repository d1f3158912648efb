#include "shared-app/exchange/event_copy.h"

#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_store.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

void ReplaceEventsByCopies(const TSchedulerStorage& source, TSchedulerStorage& target,
                           CopyOrder order, const std::function<bool(const TSchedulerEvent&)>& keep,
                           const Variant* shareWith) {
    InUpdate(target, [&] {
        target.Clear();
        AddEventsByCopies(source, target, order, keep, shareWith);
    });
}

void AddEventsByCopies(const TSchedulerStorage& source, TSchedulerStorage& target, CopyOrder order,
                       const std::function<bool(const TSchedulerEvent&)>& keep,
                       const Variant* shareWith) {
    InUpdate(target, [&] {
        std::unordered_map<std::int64_t, Variant> copiedIDs; // source ID -> copy's ID
        std::vector<std::pair<int, Variant>> exceptions;     // copy's record, source ParentID
        const int count = source.GetEventCount();
        for (int step = 0; step < count; ++step) {
            const TSchedulerEvent& event =
                *source.GetEvent(order == CopyOrder::FirstToLast ? step : count - 1 - step);
            if (!keep(event))
                continue;
            TSchedulerEvent* copy = target.createEvent();
            copy->Assign(event);
            copy->AssignAttributes(event, false);
            if (shareWith)
                copy->ShareWithResource(*shareWith);
            if (!copy->Post())
                continue; // refused by an insert handler, and freed
            if (!event.ID().IsNull())
                copiedIDs.emplace(event.ID().ToInt64(), copy->ID());
            if (event.EventType() == etException || event.EventType() == etCustom)
                exceptions.emplace_back(copy->RecordIndex(), event.ParentID());
        }
        // The records are written directly: the links follow at the end of
        // the bracket, and no change handler mistakes this for an edit.
        const int parentField = target.ParentIDField()->Index();
        for (const auto& [record, parentID] : exceptions) {
            const auto pattern = copiedIDs.find(parentID.ToInt64());
            target.SetValue(record, parentField,
                            pattern == copiedIDs.end() ? Variant::Null() : pattern->second);
        }
    });
}

} // namespace kelmo
