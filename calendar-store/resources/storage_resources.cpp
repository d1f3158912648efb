// The store's answers about its resources.
#include "calendar-store/core/storage.h"

namespace kelmo {

int TCustomSchedulerStorage::GetResourceCount() const {
    return resources_->Items().Count();
}

std::string TCustomSchedulerStorage::GetResourceName(int index) const {
    return resources_->GetResourceName(resources_->Items().GetItem(index));
}

Variant TCustomSchedulerStorage::GetResourceID(int index) const {
    return resources_->Items().GetItem(index)->ResourceID();
}

} // namespace kelmo
