#pragma once
// The one place where the scheduler control changes its store: it writes back
// the copies the views changed, makes new events and deletes events. Each
// operation is one update bracket of the store, so listeners hear once.
#include "core/control_event.h"
#include "core/variant.h"

#include <string>

namespace kelmo {

class TCustomSchedulerStorage;

class SchedulerController {
public:
    // Writes a changed copy back: into the stored event it was made from, or,
    // for an occurrence of a series, into a new custom occurrence.
    static void PostCopy(TSchedulerControlEvent& copy);
    // A new stored event, posted.
    static TSchedulerEvent* CreateEvent(TCustomSchedulerStorage& storage, double start,
                                        double finish, bool allDay, const Variant& resource,
                                        const std::string& caption);
    // An occurrence becomes a deleted exception; any other event goes with its
    // exceptions. With series, the whole series of an occurrence goes.
    static void DeleteCopy(TSchedulerControlEvent& copy, bool series);
    // Whether the store still holds this event object.
    static bool Holds(const TCustomSchedulerStorage& storage, const TSchedulerEvent* event);
};

} // namespace kelmo
