// The store's resources, made, copied and handed out with their full type
// here, and its answers about them.
#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"

namespace kelmo {

// The store passes itself, so changes of the resources come back to its own Changed.
std::unique_ptr<ISchedulerStorageResources> TCustomSchedulerStorage::CreateResources() {
    return std::make_unique<TSchedulerStorageResources>(this);
}

// The cast is unchecked: resources_ must be set and hold a TSchedulerStorageResources, as
// CreateResources makes.
TSchedulerStorageResources& TCustomSchedulerStorage::Resources() {
    return static_cast<TSchedulerStorageResources&>(*resources_);
}

const TSchedulerStorageResources& TCustomSchedulerStorage::Resources() const {
    return static_cast<const TSchedulerStorageResources&>(*resources_);
}

void TCustomSchedulerStorage::AssignResources(const TCustomSchedulerStorage& source) {
    Resources().Assign(source.Resources());
}

int TCustomSchedulerStorage::GetResourceCount() const {
    return Resources().Items().Count();
}

// The index counts hidden items too, and GetItem checks it. The name comes through
// OnGetResourceName when that is set, so it can differ from the item's own.
std::string TCustomSchedulerStorage::GetResourceName(int index) const {
    return Resources().GetResourceName(Resources().Items().GetItem(index));
}

Variant TCustomSchedulerStorage::GetResourceID(int index) const {
    return Resources().Items().GetItem(index)->ResourceID();
}

} // namespace kelmo
