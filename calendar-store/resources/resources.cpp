/*
 * Ties a store's resource items to their image list and to the handlers that may override an
 * item's name or image index. Changes of the items or the image list end in Changed, which tells
 * the store if there is one.
 */
#include "calendar-store/resources/resources.h"

#include "calendar-store/core/storage.h"

namespace kelmo {

TSchedulerStorageResources::TSchedulerStorageResources(TCustomSchedulerStorage* storage)
    : storage_(storage), items_(std::make_unique<TSchedulerStorageResourceItems>(this)) {
}

void TSchedulerStorageResources::SetImages(TCustomImageList* images) {
    if (images == images_)
        return;
    images_ = images;
    Changed();
}

bool TSchedulerStorageResources::GetAreImagesUsed() const {
    if (!images_)
        return false;
    for (int i = 0; i < items_->Count(); ++i) {
        if (items_->GetItem(i)->GetActualImageIndex() >= 0)
            return true;
    }
    return false;
}

std::string
TSchedulerStorageResources::DoGetResourceName(const TSchedulerStorageResourceItem* item) const {
    // A null item starts with an empty name, and the handler is still asked, so it must accept
    // null.
    std::string name = item ? item->Name() : std::string();
    if (OnGetResourceName)
        OnGetResourceName(storage_, item, name);
    return name;
}

int TSchedulerStorageResources::DoGetResourceImageIndex(
    const TSchedulerStorageResourceItem* item) const {
    int index = item->ImageIndex();
    if (OnGetResourceImageIndex)
        OnGetResourceImageIndex(storage_, item, index);
    return index;
}

void TSchedulerStorageResources::Assign(const TSchedulerStorageResources& source) {
    if (&source == this)
        return;
    // The items and the image list report separately, so the store can be told twice. The handlers
    // are not copied.
    items_->Assign(*source.items_);
    SetImages(source.images_);
}

void TSchedulerStorageResources::Changed() {
    if (storage_)
        storage_->Changed();
}

} // namespace kelmo
