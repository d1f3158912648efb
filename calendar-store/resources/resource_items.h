#pragma once

#include "calendar-store/core/errors.h"
#include "calendar-store/core/variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class TSchedulerStorageResourceItems;
class TSchedulerStorageResources;

// One resource of a store: in both programs one user, whose identifier and
// name are the user's name. Every setter but ReadOnly reports a change of the
// item to its collection.
class TSchedulerStorageResourceItem {
public:
    explicit TSchedulerStorageResourceItem(TSchedulerStorageResourceItems* collection);
    virtual ~TSchedulerStorageResourceItem() = default;
    TSchedulerStorageResourceItem(const TSchedulerStorageResourceItem&) = delete;
    TSchedulerStorageResourceItem& operator=(const TSchedulerStorageResourceItem&) = delete;

    const std::string& Name() const { return name_; }
    virtual void SetName(const std::string& name);
    int Color() const { return color_; }
    virtual void SetColor(int color);
    int ImageIndex() const { return imageIndex_; }
    virtual void SetImageIndex(int imageIndex);
    const Variant& ResourceID() const { return resourceID_; }
    virtual void SetResourceID(const Variant& id);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);

    // The resources object's answer for this item (by default its Name).
    virtual std::string GetDisplayName() const;
    // The image for this item, -1 when there is none to show.
    int GetActualImageIndex() const;
    // From another item: every published property; sends nothing of its own.
    virtual void Assign(const TSchedulerStorageResourceItem& source);

    TSchedulerStorageResourceItems* Collection() const { return collection_; }
    int Index() const;

private:
    void Changed();

    TSchedulerStorageResourceItems* collection_;
    std::string name_;
    int color_; // clDefault: the views choose
    int imageIndex_ = -1;
    Variant resourceID_;
    bool readOnly_ = false;
    bool visible_ = true;
};

// The items of a store's resources, in the order the views show them.
class TSchedulerStorageResourceItems {
public:
    explicit TSchedulerStorageResourceItems(TSchedulerStorageResources* owner);
    virtual ~TSchedulerStorageResourceItems() = default;
    TSchedulerStorageResourceItems(const TSchedulerStorageResourceItems&) = delete;
    TSchedulerStorageResourceItems& operator=(const TSchedulerStorageResourceItems&) = delete;

    TSchedulerStorageResourceItem* Add();
    int Count() const { return static_cast<int>(items_.size()); }
    TSchedulerStorageResourceItem* GetItem(int index) const {
        CheckIndex(index, items_.size());
        return items_[index].get();
    }
    void SetItem(int index, const TSchedulerStorageResourceItem& value);
    // Frees the item at index.
    void Delete(int index);
    // Moves the item at from to the position to, reporting one change.
    void Move(int from, int to);
    void Clear();
    int IndexOf(const TSchedulerStorageResourceItem* item) const;

    TSchedulerStorageResourceItem* GetVisibleResource(int index) const;
    int GetVisibleResourceCount() const;

    // Replaces every item by a copy of the source's, reporting one change.
    void Assign(const TSchedulerStorageResourceItems& source);

    // Changes inside a bracket are reported once, when it closes.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // A change of an item or of the list: reaches the store at once outside a
    // bracket.
    void Changed();

    TSchedulerStorageResources* Owner() const { return owner_; }
    TCustomSchedulerStorage* GetStorage() const;

protected:
    virtual void Update();

private:
    TSchedulerStorageResources* owner_;
    std::vector<std::unique_ptr<TSchedulerStorageResourceItem>> items_;
    int updateCount_ = 0;
    bool changedInBracket_ = false;
};

} // namespace kelmo
