/*
 * Keeps the ordered list of a store's resources and passes each reported change up to the store. A
 * setter calls the item's Changed, which calls the collection's; outside an update bracket that
 * goes through Update to the owner, and inside one it only sets a flag for EndUpdate. The
 * collection owns its items through pointers, so an item's address survives Add and Move but not
 * Delete or Clear.
 */
#include "calendar-store/resources/resource_items.h"

#include "calendar-store/core/event.h"
#include "calendar-store/resources/resources.h"

#include <algorithm>

namespace kelmo {

// The collection may be null: such an item reports changes to nobody, shows its own name and has
// index -1.
TSchedulerStorageResourceItem::TSchedulerStorageResourceItem(
    TSchedulerStorageResourceItems* collection)
    : collection_(collection), color_(clDefault) {
}

void TSchedulerStorageResourceItem::Changed() {
    if (collection_)
        collection_->Changed();
}

// Setting the same name again reports nothing; the other reporting setters do not compare.
void TSchedulerStorageResourceItem::SetName(const std::string& name) {
    if (name == name_)
        return;
    name_ = name;
    Changed();
}

void TSchedulerStorageResourceItem::SetColor(int color) {
    color_ = color;
    Changed();
}

void TSchedulerStorageResourceItem::SetImageIndex(int imageIndex) {
    imageIndex_ = imageIndex;
    Changed();
}

void TSchedulerStorageResourceItem::SetResourceID(const Variant& id) {
    resourceID_ = id;
    Changed();
}

void TSchedulerStorageResourceItem::SetVisible(bool visible) {
    visible_ = visible;
    Changed();
}

std::string TSchedulerStorageResourceItem::GetDisplayName() const {
    return collection_ ? collection_->Owner()->DoGetResourceName(this) : name_;
}

int TSchedulerStorageResourceItem::GetActualImageIndex() const {
    if (!collection_)
        return -1;
    const TSchedulerStorageResources& resources = *collection_->Owner();
    if (!resources.Images())
        return -1;
    const int index = resources.DoGetResourceImageIndex(this);
    // With three images, index 2 is kept and 3 becomes -1. A negative index passes through
    // unchanged.
    return index < resources.Images()->Count() ? index : -1;
}

// The fields are copied directly, not through the setters, so the caller has to report the change.
// The item stays in its own collection.
void TSchedulerStorageResourceItem::Assign(const TSchedulerStorageResourceItem& source) {
    color_ = source.color_;
    imageIndex_ = source.imageIndex_;
    name_ = source.name_;
    readOnly_ = source.readOnly_;
    resourceID_ = source.resourceID_;
    visible_ = source.visible_;
}

int TSchedulerStorageResourceItem::Index() const {
    return collection_ ? collection_->IndexOf(this) : -1;
}

TSchedulerStorageResourceItems::TSchedulerStorageResourceItems(TSchedulerStorageResources* owner)
    : owner_(owner) {
}

// The change is reported while the item still has its default values; setters called on it
// afterwards report again.
TSchedulerStorageResourceItem* TSchedulerStorageResourceItems::Add() {
    items_.push_back(std::make_unique<TSchedulerStorageResourceItem>(this));
    Changed();
    return items_.back().get();
}

void TSchedulerStorageResourceItems::SetItem(int index,
                                             const TSchedulerStorageResourceItem& value) {
    GetItem(index)->Assign(value);
}

void TSchedulerStorageResourceItems::Delete(int index) {
    CheckIndex(index, items_.size());
    items_.erase(items_.begin() + index);
    Changed();
}

void TSchedulerStorageResourceItems::Move(int from, int to) {
    CheckIndex(from, items_.size());
    CheckIndex(to, items_.size());
    if (from == to)
        return;
    // The item is taken out before its slot is erased, or the erase would free it. The target
    // counts in the finished list: moving 0 to 2 in A, B, C, D leaves B, C, D, then B, C, A, D.
    std::unique_ptr<TSchedulerStorageResourceItem> moved = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(moved));
    Changed();
}

void TSchedulerStorageResourceItems::Clear() {
    if (items_.empty())
        return;
    items_.clear();
    Changed();
}

int TSchedulerStorageResourceItems::IndexOf(const TSchedulerStorageResourceItem* item) const {
    const auto at = std::find_if(items_.begin(), items_.end(),
                                 [item](const auto& held) { return held.get() == item; });
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

TSchedulerStorageResourceItem* TSchedulerStorageResourceItems::GetVisibleResource(int index) const {
    for (const auto& item : items_) {
        // The index is counted down only on visible items: with visible, hidden, visible, index 1
        // gives the third item. A negative or too large index gives null.
        if (item->Visible() && index-- == 0)
            return item.get();
    }
    return nullptr;
}

int TSchedulerStorageResourceItems::GetVisibleResourceCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                          [](const auto& item) { return item->Visible(); }));
}

void TSchedulerStorageResourceItems::Assign(const TSchedulerStorageResourceItems& source) {
    // Without this test Clear would destroy the items about to be copied.
    if (&source == this)
        return;
    BeginUpdate();
    Clear();
    for (const auto& item : source.items_)
        Add()->Assign(*item);
    EndUpdate();
}

void TSchedulerStorageResourceItems::EndUpdate() {
    // Only the outermost EndUpdate reports, and one without a matching BeginUpdate does nothing.
    // The flag is cleared before Update so that a bracket opened during the report starts with no
    // change pending.
    if (updateCount_ > 0 && --updateCount_ == 0 && changedInBracket_) {
        changedInBracket_ = false;
        Update();
    }
}

void TSchedulerStorageResourceItems::Changed() {
    if (updateCount_ > 0)
        changedInBracket_ = true;
    else
        Update();
}

void TSchedulerStorageResourceItems::Update() {
    owner_->Changed();
}

TCustomSchedulerStorage* TSchedulerStorageResourceItems::GetStorage() const {
    return owner_->Storage();
}

} // namespace kelmo
