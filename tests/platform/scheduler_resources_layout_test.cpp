// The resources layout editor applied to a store that changed while it was
// open: a calendar that arrives or a user who registers meanwhile.
#include "calendar-store/resources/resources.h"
#include "platform/scheduler/editors/resources_layout_editor.h"
#include "tests/support/scheduler_sample.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

std::string layoutOf(const TCustomSchedulerStorage& store) {
    std::string layout;
    const TSchedulerStorageResourceItems& items = store.Resources().Items();
    for (int index = 0; index < items.Count(); ++index) {
        layout += items.GetItem(index)->Name();
        layout += items.GetItem(index)->Visible() ? " " : "(hidden) ";
    }
    return layout;
}

TEST(ResourcesLayoutEditor, OrdersThoseStillThereAndKeepsNewOnesBehind) {
    sample::SampleStorage store;
    for (const char* name : {"A", "B", "C"})
        sample::AddResource(store, name);
    ResourcesLayoutEditor editor(store);
    editor.resourceList()->setCurrentRow(2);
    editor.moveChosen(-1);
    editor.moveChosen(-1);
    editor.moveChosen(-1); // already first: stays
    editor.resourceList()->item(1)->setCheckState(Qt::Unchecked); // A
    EXPECT_EQ(editor.resourceList()->item(0)->text(), "C");

    store.Resources().Items().Delete(1); // B leaves
    sample::AddResource(store, "D");     // D comes
    editor.apply();
    EXPECT_EQ(layoutOf(store), "C A(hidden) D ");
}

} // namespace
