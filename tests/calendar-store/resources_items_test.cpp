/*
 * Tests the list of resource items in a store: defaults, change notices, visibility, order,
 * display handlers and copying. A listener attached to the store counts the notices, so tests
 * compare its count before and after a call to see how many changes went out. Several steps
 * grouped into one update, a move and an assignment must each arrive as a single change.
 */
#include "tests/calendar-store/core_test_support.h"
#include "calendar-store/resources/resources.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Reports three images, so valid indexes run from 0 to 2.
struct Images : TCustomImageList {
    int count = 3;
    int Count() const override { return count; }
};

class ResourcesItems : public ::testing::Test {
protected:
    ResourcesItems() { storage.AddListener(&listener); }
    // The listener is declared after the store and destroyed before it, so it must be taken off
    // the store's list first.
    ~ResourcesItems() override { storage.RemoveListener(&listener); }
    TSchedulerStorageResourceItems& items() { return storage.Resources().Items(); }

    TSchedulerStorage storage;
    test::CountingListener listener;
};

TEST_F(ResourcesItems, NewItemHasTheDefaults) {
    TSchedulerStorageResourceItem* item = items().Add();
    EXPECT_EQ(item->Color(), 0x20000000);
    EXPECT_EQ(item->ImageIndex(), -1);
    EXPECT_TRUE(item->Visible());
    EXPECT_FALSE(item->ReadOnly());
    EXPECT_EQ(item->Name(), "");
    // A new item has no identifier until one is set; its name and its identifier are separate.
    EXPECT_TRUE(item->ResourceID().IsEmpty());
    EXPECT_EQ(item->Index(), 0);
}

TEST_F(ResourcesItems, SettersReachTheStore) {
    TSchedulerStorageResourceItem* item = items().Add();
    EXPECT_EQ(listener.changed, 1);
    item->SetName("Anna");
    EXPECT_EQ(listener.changed, 2);
    item->SetName("Anna"); // the same name sends nothing
    EXPECT_EQ(listener.changed, 2);
    item->SetVisible(true); // the same visibility still does
    item->SetColor(0xFF);
    item->SetImageIndex(2);
    item->SetResourceID(Variant("Anna"));
    // Visible, color, image index and identifier each send one notice, which takes the count from
    // 2 to 6.
    EXPECT_EQ(listener.changed, 6);
    // Changing read-only sends no notice.
    item->SetReadOnly(true);
    EXPECT_EQ(listener.changed, 6);

    // The color change and the added item are held back until EndUpdate and arrive as one notice.
    storage.BeginUpdate();
    item->SetColor(1);
    items().Add();
    storage.EndUpdate();
    EXPECT_EQ(listener.changed, 7);

    // Removes the item added inside the update; Anna stays at index 0.
    items().Delete(1);
    EXPECT_EQ(listener.changed, 8);
    EXPECT_EQ(storage.GetResourceCount(), 1);
    EXPECT_EQ(storage.GetResourceID(0).StringRef(), "Anna");
}

TEST_F(ResourcesItems, VisibleResourcesSkipHiddenOnes) {
    for (const char* name : {"A", "B", "C"})
        items().Add()->SetName(name);
    items().GetItem(1)->SetVisible(false);
    EXPECT_EQ(items().GetVisibleResourceCount(), 2);
    // The index counts visible items: with B hidden, visible item 1 is C, which is item 2 in the
    // full list. An index past the visible ones gives null.
    EXPECT_EQ(items().GetVisibleResource(1)->Name(), "C");
    EXPECT_EQ(items().GetVisibleResource(2), nullptr);
}

TEST_F(ResourcesItems, MoveReordersTheItemsInOneChange) {
    for (const char* name : {"A", "B", "C", "D"})
        items().Add()->SetName(name);
    auto names = [this] {
        std::string all;
        for (int index = 0; index < items().Count(); ++index)
            all += items().GetItem(index)->Name();
        return all;
    };
    // Adding and naming the four items sent notices too, so the count starts again here.
    listener.changed = 0;
    items().Move(3, 0);
    EXPECT_EQ(names(), "DABC");
    // The target is the index after the item is taken out: without A, "DABC" is "DBC", and A goes
    // in at index 3 to give "DBCA".
    items().Move(1, 3);
    EXPECT_EQ(names(), "DBCA");
    EXPECT_EQ(listener.changed, 2);
    items().Move(2, 2);
    EXPECT_EQ(listener.changed, 2) << "staying in place is no change";
    // With four items the last valid target is 3. The throw must come before the list is touched,
    // as the order checked next is the same.
    EXPECT_THROW(items().Move(0, 4), std::out_of_range);
    EXPECT_EQ(names(), "DBCA");
}

TEST_F(ResourcesItems, NamesAndImagesGoThroughTheHandlers) {
    TSchedulerStorageResourceItem* item = items().Add();
    item->SetName("Anna");
    EXPECT_EQ(item->GetDisplayName(), "Anna");
    EXPECT_EQ(storage.GetResourceName(0), "Anna");
    // The handler receives the item's name by reference and may extend it.
    storage.Resources().OnGetResourceName = [](TCustomSchedulerStorage*,
                                               const TSchedulerStorageResourceItem*,
                                               std::string& name) { name += " (away)"; };
    EXPECT_EQ(item->GetDisplayName(), "Anna (away)");

    item->SetImageIndex(1);
    // Without an image list there is nothing to draw, so the actual index is -1 whatever the item
    // holds.
    EXPECT_EQ(item->GetActualImageIndex(), -1);
    EXPECT_FALSE(storage.Resources().GetAreImagesUsed());
    Images images;
    storage.Resources().SetImages(&images);
    EXPECT_EQ(item->GetActualImageIndex(), 1);
    EXPECT_TRUE(storage.Resources().GetAreImagesUsed());
    storage.Resources().OnGetResourceImageIndex = [](TCustomSchedulerStorage*,
                                                     const TSchedulerStorageResourceItem*,
                                                     int& index) { index = 3; };
    // The handler's index is checked as well: 3 is out of range for three images.
    EXPECT_EQ(item->GetActualImageIndex(), -1); // not below the image count
    // The image list is a local that ends with this test, before the store does, so it is detached
    // here.
    storage.Resources().SetImages(nullptr);
}

TEST_F(ResourcesItems, AssignCopiesEveryItemInOneChange) {
    TSchedulerStorage source;
    TSchedulerStorageResourceItem* a = source.Resources().Items().Add();
    a->SetName("Anna");
    a->SetResourceID(Variant("Anna"));
    a->SetReadOnly(true);
    a->SetVisible(false);
    source.Resources().Items().Add()->SetName("Boris");
    // This item must be gone after the assignment, which replaces the list and does not add to it.
    items().Add()->SetName("Old");
    listener.changed = 0;

    storage.Resources().Assign(source.Resources());
    // One notice covers dropping the old item, adding two and setting their fields.
    EXPECT_EQ(listener.changed, 1);
    ASSERT_EQ(items().Count(), 2);
    EXPECT_EQ(items().GetItem(0)->Name(), "Anna");
    EXPECT_EQ(items().GetItem(0)->ResourceID().StringRef(), "Anna");
    EXPECT_TRUE(items().GetItem(0)->ReadOnly());
    EXPECT_FALSE(items().GetItem(0)->Visible());
    EXPECT_EQ(items().GetItem(1)->Name(), "Boris");

    // A store copies resources with the fields; a TSchedulerStorage source
    // gives its records only.
    TCustomSchedulerStorage plain;
    plain.Resources().Items().Add();
    TSchedulerStorage copy;
    copy.Assign(plain);
    EXPECT_EQ(copy.GetResourceCount(), 1);
    // The source holds two resources, so a count that stays at one shows that none of them was
    // taken over.
    copy.Assign(source);
    EXPECT_EQ(copy.GetResourceCount(), 1);
}

} // namespace
} // namespace kelmo
