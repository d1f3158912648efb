// What the secondary windows use of the user program's window beyond the shell.
#include "calendar-store/resources/resource_items.h"
#include "calendar-store/resources/resources.h"
#include "shared-app/calendar/resource_names.h"
#include "user-app/main_window.h"

namespace kelmo {

// The own resource is the one named MyName; every other resource of the
// received group calendar belongs to another user.
bool TForm1::resourceNameTaken(const std::string& name) const {
    const TSchedulerStorageResourceItems& items = GroupStorage.Resources().Items();
    for (int index = 0; index < items.Count(); ++index) {
        const std::string& held = items.GetItem(index)->Name();
        if (held != MyName && sameResourceName(held, name))
            return true;
    }
    return false;
}

} // namespace kelmo
