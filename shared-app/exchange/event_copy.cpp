#include "shared-app/exchange/event_copy.h"

#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_store.h"

#include <algorithm>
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

namespace {

// The copy takes the event's values as its record holds them. Where a
// changed occurrence leaves a value to its series (Null), its copy leaves it
// to the series' copy; the event's getters, and the setters of its times,
// would put defaults in its place.
void AssignRecord(TSchedulerEvent& copy, const TSchedulerStorage& source,
                  const TSchedulerEvent& event) {
    const int count = std::min(copy.ValueCount(), source.GetFieldCount());
    for (int field = 0; field < count; ++field)
        copy.SetValueByIndex(field, source.GetValue(event.RecordIndex(), field));
}

// A copied exception whose series stays behind shows on its own what the
// series lent it.
void TakeOverFromSeries(TSchedulerStorage& target, int record, const TSchedulerEvent& pattern) {
    for (int field = 0; field < target.GetFieldCount(); ++field) {
        if (target.CanGetValueFromPattern(field) && target.GetValue(record, field).IsNull())
            target.SetValue(record, field, pattern.GetValueByIndex(field));
    }
}

} // namespace

void AddEventsByCopies(const TSchedulerStorage& source, TSchedulerStorage& target, CopyOrder order,
                       const std::function<bool(const TSchedulerEvent&)>& keep,
                       const Variant* shareWith) {
    InUpdate(target, [&] {
        std::unordered_map<std::int64_t, Variant> copiedIDs; // source ID -> copy's ID
        std::vector<std::pair<int, const TSchedulerEvent*>> exceptions; // copy's record, source
        const int count = source.GetEventCount();
        for (int step = 0; step < count; ++step) {
            const TSchedulerEvent& event =
                *source.GetEvent(order == CopyOrder::FirstToLast ? step : count - 1 - step);
            if (!keep(event))
                continue;
            TSchedulerEvent* copy = target.createEvent();
            AssignRecord(*copy, source, event);
            if (shareWith)
                copy->ShareWithResource(*shareWith);
            if (!copy->Post())
                continue; // refused by an insert handler, and freed
            if (!event.ID().IsNull())
                copiedIDs.emplace(event.ID().ToInt64(), copy->ID());
            if (event.EventType() == etException || event.EventType() == etCustom)
                exceptions.emplace_back(copy->RecordIndex(), &event);
        }
        // The records are written directly: the links follow at the end of
        // the bracket, and no change handler mistakes this for an edit.
        const int parentField = target.ParentIDField()->Index();
        for (const auto& [record, event] : exceptions) {
            const auto pattern = copiedIDs.find(event->ParentID().ToInt64());
            if (pattern != copiedIDs.end()) {
                target.SetValue(record, parentField, pattern->second);
                continue;
            }
            target.SetValue(record, parentField, Variant::Null());
            if (event->Pattern())
                TakeOverFromSeries(target, record, *event->Pattern());
        }
    });
}

} // namespace kelmo
