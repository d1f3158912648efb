#pragma once
// The resources layout editor of a scheduler: the store's resources in their
// order, each with a tick for whether the views show it; "Move Up" and
// "Move Down" move the chosen one. OK gives the store the order and the ticks
// in one change.
//
// The resources are remembered by their identifiers: while the window is open
// the store may gain or lose resources (a calendar that arrives, a user who
// registers). OK then orders those still there as listed, keeps the ones
// added meanwhile behind them, and forgets the ones gone.
#include "calendar-store/core/variant.h"
#include "platform/widgets/dialog_form.h"

#include <vector>

class QListWidget;
class QPushButton;

namespace kelmo {

class TCustomSchedulerStorage;

class ResourcesLayoutEditor : public DialogForm {
    Q_OBJECT
public:
    explicit ResourcesLayoutEditor(TCustomSchedulerStorage& storage, QWidget* parent = nullptr);

    QListWidget* resourceList() const { return lbResources_; }
    // Moves the chosen resource up (-1) or down (+1) the list.
    void moveChosen(int step);
    // Gives the store the order and the visibility the list shows.
    void apply();

private:
    void updateButtons();

    TCustomSchedulerStorage& storage_;
    std::vector<Variant> ids_; // of the list's rows, in the list's order
    QListWidget* lbResources_;
    QPushButton* btnUp_;
    QPushButton* btnDown_;
};

// Shows the editor modally; true when it was closed with OK and applied.
bool ShowResourcesLayoutEditor(TCustomSchedulerStorage& storage, QWidget* parent);

} // namespace kelmo
