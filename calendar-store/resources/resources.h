#pragma once

#include "calendar-store/core/storage_parts.h"
#include "calendar-store/resources/resource_items.h"

#include <functional>
#include <memory>
#include <string>

namespace kelmo {

// The image list the views draw resource images from; the interface side owns
// it and sets Images to none before it goes.
class TCustomImageList {
public:
    virtual ~TCustomImageList() = default;
    virtual int Count() const = 0;
};

// The resources of a store (its published Resources). Resources are not part
// of the calendar stream: the programs rebuild them from their own files.
class TSchedulerStorageResources : public ISchedulerStorageResources {
public:
    using GetResourceNameHandler =
        std::function<void(TCustomSchedulerStorage* sender,
                           const TSchedulerStorageResourceItem* resource, std::string& name)>;
    using GetResourceImageIndexHandler =
        std::function<void(TCustomSchedulerStorage* sender,
                           const TSchedulerStorageResourceItem* resource, int& imageIndex)>;

    explicit TSchedulerStorageResources(TCustomSchedulerStorage* storage);
    ~TSchedulerStorageResources() override = default;
    TSchedulerStorageResources(const TSchedulerStorageResources&) = delete;
    TSchedulerStorageResources& operator=(const TSchedulerStorageResources&) = delete;

    TSchedulerStorageResourceItems& Items() { return *items_; }
    const TSchedulerStorageResourceItems& Items() const { return *items_; }
    TSchedulerStorageResourceItems& GetResourceItems() { return *items_; }
    void SetItems(const TSchedulerStorageResourceItems& items) { items_->Assign(items); }

    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    bool GetAreImagesUsed() const;

    GetResourceNameHandler OnGetResourceName;
    GetResourceImageIndexHandler OnGetResourceImageIndex;

    std::string GetResourceName(const TSchedulerStorageResourceItem* item) const {
        return DoGetResourceName(item);
    }
    virtual std::string DoGetResourceName(const TSchedulerStorageResourceItem* item) const;
    virtual int DoGetResourceImageIndex(const TSchedulerStorageResourceItem* item) const;

    // From another resources object: its items and its image list.
    virtual void Assign(const TSchedulerStorageResources& source);
    // Tells the store.
    virtual void Changed();

    TCustomSchedulerStorage* Storage() const { return storage_; }

private:
    TCustomSchedulerStorage* storage_;
    std::unique_ptr<TSchedulerStorageResourceItems> items_;
    TCustomImageList* images_ = nullptr;
};

} // namespace kelmo
