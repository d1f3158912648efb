#pragma once
// The scheduler control: a date navigator and the day, week, weeks (month),
// year and time-grid views over one calendar store, whose listener it is. The
// views turn the user's actions into intents; the control carries them out
// through its event cache (the view's cached event list, which writes back into
// the store) and tells the program before and after each change.
#include "calendar-store/core/storage.h"
#include "platform/scheduler/views/date_navigator.h"
#include "platform/scheduler/control/event_cache.h"
#include "platform/scheduler/control/event_days.h"
#include "platform/scheduler/editors/event_editor_form.h"
#include "platform/scheduler/views/event_painter.h"
#include "platform/scheduler/control/scheduler_types.h"
#include "platform/scheduler/views/scheduler_view.h"
#include "platform/scheduler/control/scheduler_view_state.h"

#include <QList>
#include <QPixmap>
#include <QStackedWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;

namespace kelmo {

class DayView;
class DayCellsView;
class YearView;
class TimeGridView;

class TScheduler : public QWidget,
                     public SchedulerViewState,
                     private SchedulerViewHost,
                     private ISchedulerStorageListener {
    Q_OBJECT
    // The view options a window's property store keeps across runs.
    Q_PROPERTY(QString viewOptions READ ViewOptionsText WRITE SetViewOptionsText)
public:
    using InitEventImagesHandler = std::function<void(
        TScheduler* scheduler, TSchedulerControlEvent* event, std::vector<int>& images)>;

    explicit TScheduler(QWidget* parent = nullptr);
    ~TScheduler() override;

    // The store shown; none shows nothing. The control listens to it.
    void SetStorage(TCustomSchedulerStorage* storage);
    TCustomSchedulerStorage* Storage() const { return storage_; }
    // The store's visible resources, in order: what the views group by.
    const std::vector<SchedulerResource>& Resources() const { return cache_.resources(); }
    void SetAllowEventSharing(bool value) { allowSharing_ = value; }
    // Whose the events made in the control are: every new event belongs to
    // the resource this names when it is made (the personal calendar's own),
    // whatever cells it was made in and however the views group. Without it
    // an event made in the cells of a resource belongs to that resource, one
    // made where no resource is shown to none.
    void SetNewEventResource(std::function<Variant()> resource) {
        newEventResource_ = std::move(resource);
    }
    void SetResourceNavigatorVisible(bool value);
    // The content pop-up offers "Resources Layout...", the resources layout
    // editor on the store.
    void SetResourcesLayoutItem(bool value) { resourcesLayoutItem_ = value; }

    const TSchedulerEventOperations& EventOperations() const { return operations_; }
    void SetEventOperations(const TSchedulerEventOperations& operations);
    bool ReadOnly() const { return operations_.ReadOnly; }
    void SetReadOnly(bool value);
    const SchedulerViewOptions& ViewOptions() const { return options_; }

    // The image list events draw from, and who chooses an event's images.
    void SetEventImages(QList<QPixmap> images);
    void SetOnInitEventImages(InitEventImagesHandler handler);

    TSchedulerDateNavigator* DateNavigator() const { return navigator_; }
    // The panel under the date navigator that the program fills.
    QWidget* ControlBox() const { return controlBox_; }
    // Both bring the copies of a control on a page not shown up to date first.
    SchedulerView* CurrentView();
    SchedulerEventCache& Events();

    // Opens the editor for an event of the store, or an occurrence, given as
    // any copy of it (a reminder's, for one); shows its day first when the
    // view holds no copy of it.
    void EditEvent(const TSchedulerEvent& event);

    // The event pop-up menu's choice (also what its menu items call).
    void EventPopupChoice(int index, TSchedulerEventPopupItem item, int subItemIndex);

    // --- SchedulerViewState -------------------------------------------------
    TSchedulerViewKind ActiveView() const override;
    bool TimeGridActive() const override { return timeGrid_; }
    void SetTimeGridActive(bool active) override;
    void SetDayViewActive() override;
    void SetWeekViewActive(TSchedulerWeekViewDaysLayout layout) override;
    void SetYearViewActive() override;
    void SelectToday() override;
    void SelectWorkDays() override;
    void GoToDate(int day, TSchedulerGotoDateMode mode) override;
    std::vector<int> SelectedDays() const override { return selectedDays_; }
    int DayTimeScale() const override { return options_.timeScale; }
    void SetDayTimeScale(int minutes) override;
    TSchedulerTimeGridScaleUnit TimeGridMajorUnit() const override { return options_.majorUnit; }
    void SetTimeGridMajorUnit(TSchedulerTimeGridScaleUnit unit) override;
    TSchedulerTimeGridScaleUnit TimeGridMinorUnit() const override { return options_.minorUnit; }
    void SetTimeGridMinorUnit(TSchedulerTimeGridScaleUnit unit) override;
    int TimeGridTimeStep() const override { return options_.timeGridStep; }
    void SetTimeGridTimeStep(int minutes) override;
    void SetTimeGridWorkDaysOnly(bool value) override;
    void SetAlwaysShowEventTime(bool value) override;
    void SetViewPosition(TSchedulerViewPosition position) override;
    void SetDateNavigatorVisible(bool visible) override;
    void SetGroupingKind(TSchedulerGroupingKind kind) override;
    void SetResourcesPerPage(int count) override;
    void SetWorkDays(int days) override;
    void SetWorkTime(double start, double finish) override;
    void RefreshView() override;
    void BeginViewUpdate() override { ++viewUpdates_; }
    void EndViewUpdate() override;
    TSchedulerViewPosition ViewPosition() const { return position_; }
    bool DateNavigatorVisible() const { return !navigatorPanel_->isHidden(); }
    // The indexes of the resources on the page shown, when grouping by resource.
    std::vector<int> PageResources() const;
    // "key=value" pairs separated by ";"; unknown keys and bad values are ignored.
    QString ViewOptionsText() const;
    void SetViewOptionsText(const QString& text);

signals:
    void beforeEditing(kelmo::TSchedulerEvent* event);
    void afterEditing(kelmo::TSchedulerEvent* event);
    void beforeDragEvent(kelmo::TSchedulerEvent* event);
    void afterDragEvent(kelmo::TSchedulerEvent* event);
    void beforeSizingEvent(kelmo::TSchedulerEvent* event);
    void afterSizingEvent(kelmo::TSchedulerEvent* event);
    void beforeDeleting(kelmo::TSchedulerEvent* event, bool recurring);
    // item: a TSchedulerEventPopupItem; subItemIndex -1 for items without sub-items.
    void eventPopupMenuClick(int item, int subItemIndex);
    void timeRulerPopupMenuClick(int minutes);
    void contentPopupMenuPopup();
    void resourceNavigatorButtonClick(int step);
    void selectionChanged();
    void viewChanged();

private:
    // SchedulerViewHost
    void openEvent(int index) override;
    void newEvent(double start, double finish, bool allDay, int resource) override;
    void createInPlace(double start, double finish, bool allDay, int resource,
                       const QString& caption) override;
    void renameInPlace(int index, const QString& caption) override;
    bool beginDrag(int index, bool sizing) override;
    bool dragMoved(double start, double finish, int fromResource, int toResource) override;
    void endDrag(int index, bool sizing, bool accepted, double start, double finish,
                 int fromResource, int resource) override;
    void deleteSelected() override;
    void eventPopup(int index, const QPoint& globalPos) override;
    void contentPopup(const QPoint& globalPos) override;
    void timeRulerPopup(const QPoint& globalPos) override;
    void goToDay(int day) override;
    void stepDates(SchedulerStep step) override;
    void viewSelectionChanged() override;
    bool catchUp() override;
    // ISchedulerStorageListener
    void StorageChanged(TCustomSchedulerStorage* sender) override;
    void StorageRemoved(TCustomSchedulerStorage* sender) override;
    // A replaced calendar is read afresh, as a view chosen is.
    void CalendarReplaced(TCustomSchedulerStorage* sender) override;

    // Holds rebuilds of the copies while an edit uses them.
    class Hold {
    public:
        explicit Hold(TScheduler& owner);
        ~Hold();

    private:
        TScheduler& owner_;
    };
    void release();
    void Rebuild();
    // Makes the copies again and lays the current view out on them.
    void List();
    SchedulerView* ShownView() const;
    void ReadResources();
    void UpdateView();
    void ShowView(TSchedulerViewKind kind);
    std::vector<int> ViewDays() const;
    void UpdateResourceBar();
    void SetSelectedDays(std::vector<int> days);

    TSchedulerEditorSettings EditorSettings(TSchedulerEvent* event, bool isNew) const;
    bool FindFreeTime(double& start, double& finish, bool allDay, const Variant& resource,
                      TSchedulerEvent* except) const;
    // A brand-new copy for the cells the user chose.
    TSchedulerControlEvent* NewCopy(double start, double finish, bool allDay, int resource);
    Variant ResourceID(int resource) const;
    // Runs the editor for an event; the dialog's result.
    int RunEditor(TSchedulerEvent* event, bool isNew);
    void DeleteEvents(const std::vector<int>& indexes, bool series);

    TCustomSchedulerStorage* storage_ = nullptr;
    SchedulerEventCache cache_;
    EventDays eventDays_;
    SchedulerViewOptions options_;
    TSchedulerEventOperations operations_;
    QList<QPixmap> images_;
    EventPainter painter_;
    TSchedulerDateNavigator* navigator_;
    QWidget* navigatorPanel_;
    QWidget* controlBox_;
    QStackedWidget* stack_;
    DayView* dayView_;
    DayCellsView* weekView_;
    DayCellsView* weeksView_;
    YearView* yearView_;
    TimeGridView* timeGridView_;
    QWidget* resourceBar_;
    QLabel* resourceLabel_;
    QToolButton* previousResources_;
    QToolButton* nextResources_;
    TSchedulerViewKind kind_ = TSchedulerViewKind::Day;
    bool timeGrid_ = false;
    TSchedulerViewPosition position_ = vpLeft;
    std::vector<int> selectedDays_;
    bool allowSharing_ = false;
    std::function<Variant()> newEventResource_;
    bool resourceNavigatorVisible_ = false;
    bool resourcesLayoutItem_ = false;
    int holds_ = 0;
    int viewUpdates_ = 0;
    bool viewUpdatePending_ = false;
    bool rebuildPending_ = false;
    // The copies wait for the control to be shown or asked for them.
    bool listingDeferred_ = false;
    std::unique_ptr<Hold> dragHold_;
};

} // namespace kelmo
