#pragma once
// What the calendar files and the group exchange need from a scheduler control
// that shows a store. The main window adapts each of its scheduler controls.
namespace kelmo {

class CalendarView {
public:
    virtual ~CalendarView() = default;
    // The resources shown side by side on one page; 0 shows all of them.
    virtual int ResourcesPerPage() const = 0;
    virtual void SetResourcesPerPage(int count) = 0;
    // Rebuilds everything the control shows from its store.
    virtual void FullRefresh() = 0;
    virtual void ClearEventSelection() = 0;
    // A disabled control takes no input while its store is reloaded.
    virtual void SetEnabled(bool enabled) = 0;
};

} // namespace kelmo
