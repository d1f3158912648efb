#pragma once
// Stores of the programs' schema, and the changes of a store's resources and
// events that the calendar files and the group exchange share.
#include "calendar-store/core/storage.h"

#include <memory>
#include <string>

namespace kelmo {

// A store declaring the thirteen custom fields, as every calendar of the
// programs does: the scratch store a calendar file is read into.
std::unique_ptr<TSchedulerStorage> MakeProgramStore();

// A resource whose identifier (a text value) and Name are both the name.
TSchedulerStorageResourceItem* AddNamedResource(TSchedulerStorage& store, const std::string& name);

// Frees every resource, from the last to the first.
void FreeResources(TSchedulerStorage& store);

// Deletes every event and frees every resource inside one update bracket,
// which tells the store's views that the calendar was replaced; the bracket
// is closed also when a step fails.
void ClearCalendar(TSchedulerStorage& store);

// Runs the steps inside an update bracket of the store that is closed also
// when a step fails (the failure then goes on).
template <typename Steps> void InUpdate(TSchedulerStorage& store, Steps&& steps) {
    store.BeginUpdate();
    try {
        steps();
    } catch (...) {
        store.EndUpdateAfterFailure();
        throw;
    }
    store.EndUpdate();
}

} // namespace kelmo
