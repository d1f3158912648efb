// The resources an event belongs to: the ResourceID field holds nothing, one
// identifier, or the resource-array blob listing several.
#include "calendar-store/core/event.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resource_id_codec.h"
#include "calendar-store/resources/resources.h"

namespace kelmo {

// The default is Null, so an event with no stored value reads as belonging to no resource. Only
// strings are decoded, because a list is stored as an 8-bit string.
Variant TSchedulerEvent::GetResourceID() const {
    const Variant stored = GetValueDef(storage_->ResourceIDField(), Variant::Null());
    return stored.IsString() ? FieldValueToVariant(stored) : stored;
}

// A list may come back in another shape: {"ann"} is stored as plain "ann" and an empty list as
// Null.
void TSchedulerEvent::SetResourceID(const Variant& value) {
    SetValue(storage_->ResourceIDField(), VariantToFieldValue(value));
}

bool TSchedulerEvent::GetShared() const {
    const Variant own = GetResourceID();
    return own.IsArray() && own.ArrayRef().size() >= 2;
}

bool TSchedulerEvent::IsSharedWithResource(const Variant& resourceID) const {
    return SharesResource(GetResourceID(), resourceID);
}

bool TSchedulerEvent::IsSharedWithResource(const TSchedulerStorageResourceItem* item) const {
    if (!item || GetResourceID().IsNull())
        return false;
    return IsSharedWithResource(item->ResourceID());
}

void TSchedulerEvent::ShareWithResource(const Variant& resourceID) {
    if (resourceID.IsEmptyOrNull() || IsSharedWithResource(resourceID))
        return;
    const Variant own = GetResourceID();
    // Null or a single identifier first becomes a one-element list. Null is then overwritten by
    // the new identifier, while "ann" joined by "bob" gives {"ann", "bob"}.
    VariantArray list = own.IsArray() ? own.ArrayRef() : VariantArray{own};
    if (!list.empty() && list[0].IsNull())
        list[0] = resourceID;
    else
        list.push_back(resourceID);
    SetResourceID(Variant(std::move(list)));
}

void TSchedulerEvent::ShareWithResource(const TSchedulerStorageResourceItem* item) {
    if (item)
        ShareWithResource(item->ResourceID());
}

void TSchedulerEvent::UnshareWithResource(const Variant& resourceID) {
    const Variant own = GetResourceID();
    if (!own.IsArray()) {
        if (SameResourceID(own, resourceID))
            SetResourceID(Variant::Null());
        return;
    }
    // The new list is built from the identifiers kept, so an identifier the
    // event does not hold changes nothing.
    VariantArray kept;
    for (const Variant& element : own.ArrayRef()) {
        if (!SameResourceID(element, resourceID))
            kept.push_back(element);
    }
    // Equal sizes mean nothing was dropped, so the field is not written. Dropping "bob" from
    // {"ann", "bob"} leaves {"ann"}, which is stored as plain "ann".
    if (kept.size() != own.ArrayRef().size())
        SetResourceID(Variant(std::move(kept)));
}

void TSchedulerEvent::UnshareWithResource(const TSchedulerStorageResourceItem* item) {
    if (IsSharedWithResource(item))
        UnshareWithResource(item->ResourceID());
}

// An event shared by two or more resources keeps them and gains this one; otherwise the new value
// overwrites the old, and Null clears it.
void TSchedulerEvent::ReplaceResourceID(const Variant& resourceID) {
    if (GetShared())
        ShareWithResource(resourceID);
    else
        SetResourceID(resourceID);
}

bool TSchedulerEvent::IsResourceEvent(const TSchedulerStorageResourceItem* item,
                                      bool showEventsWithoutResource) const {
    // No item means no filter by resource, so every event passes.
    if (!item)
        return true;
    if (showEventsWithoutResource && GetResourceID().IsNull())
        return true;
    return IsSharedWithResource(item->ResourceID());
}

// The order of the store's items decides, not the order of the event's list: with items bob, ann
// an event of {"ann", "bob"} gives bob. Hidden items count too.
TSchedulerStorageResourceItem* TSchedulerEvent::GetResourceItem() const {
    const TSchedulerStorageResourceItems& items = storage_->Resources().Items();
    for (int i = 0; i < items.Count(); ++i) {
        if (IsSharedWithResource(items.GetItem(i)))
            return items.GetItem(i);
    }
    return nullptr;
}

// Only the first matching item is asked; an event that matches no item is not read-only.
bool TSchedulerEvent::ReadOnly() const {
    const TSchedulerStorageResourceItem* item = GetResourceItem();
    return item && item->ReadOnly();
}

} // namespace kelmo
