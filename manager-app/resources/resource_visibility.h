#pragma once
// Whether the users are shown a resource has one truth in the manager: the
// Show column of the rights model (the resources table), which the users receive as SW, and the
// visibility of the group calendar's resource, which the layout editor sets
// and the manager's own views follow, always say the same.
namespace kelmo {

class RightsModel;
class TSchedulerStorage;

// Each row whose resource the calendar holds shows "Yes" or "No" as the
// resource is visible or hidden (after the layout editor).
void ShowVisibilityInTable(const TSchedulerStorage& store, RightsModel& rights);

// Each resource of a row is visible unless the row's Show reads "No" (after
// a choice in the table, and when the rows come from a file or a backup).
void ApplyTableVisibility(const RightsModel& rights, TSchedulerStorage& store);

} // namespace kelmo
