/*
 * Joins the views, the date navigator, the resource bar and the event copies into one widget, and
 * turns commands into changes of shared options and selected days. Most commands end in
 * UpdateView, which chooses the view and its days and goes on through Rebuild to List, where the
 * copies are read for the span the view reports. Edits and drags work on those copies under a
 * Hold, so that a change of the store cannot rebuild them midway. A control hidden in a visible
 * window puts its listing off until catchUp is called.
 */
#include "platform/scheduler/control/scheduler_control.h"

#include "calendar-store/conflicts/free_time.h"
#include "calendar-store/locale/scheduler_locale.h"
#include "calendar-store/resources/resources.h"
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/views/day_cells_view.h"
#include "platform/scheduler/views/day_view.h"
#include "platform/scheduler/views/time_grid_view.h"
#include "platform/scheduler/views/year_view.h"
#include "platform/text/code_page.h"
#include "platform/widgets/dialog_form.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace kelmo {

namespace {
// ViewDays shows no more than this many days in the day view and cuts a longer selection after the
// first 14. The navigator's handler uses the same limit to change to the weeks view instead.
constexpr int kMaxDayViewDays = 14;
} // namespace

// Holds nest: each adds one to a shared count, and rebuilding resumes only when the last one is
// destroyed.
TScheduler::Hold::Hold(TScheduler& owner) : owner_(owner) {
    ++owner_.holds_;
}

TScheduler::Hold::~Hold() {
    owner_.release();
}

// However many store changes arrive during an edit, one rebuild follows. The flag is cleared
// before Rebuild runs, so a request made while it runs is not lost.
void TScheduler::release() {
    if (--holds_ == 0 && rebuildPending_) {
        rebuildPending_ = false;
        Rebuild();
    }
}

TScheduler::TScheduler(QWidget* parent)
    : QWidget(parent), painter_(&images_), navigator_(new TSchedulerDateNavigator),
      navigatorPanel_(new QWidget), controlBox_(new QWidget), stack_(new QStackedWidget) {
    setObjectName(QStringLiteral("Scheduler"));
    auto* panelLayout = new QVBoxLayout(navigatorPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(navigator_);
    controlBox_->setObjectName(QStringLiteral("ControlBox"));
    panelLayout->addWidget(controlBox_, 1);

    dayView_ = new DayView(*this, cache_, options_, operations_, painter_);
    weekView_ =
        new DayCellsView(DayCellsView::Kind::Week, *this, cache_, options_, operations_, painter_);
    weeksView_ =
        new DayCellsView(DayCellsView::Kind::Weeks, *this, cache_, options_, operations_, painter_);
    yearView_ = new YearView(*this, cache_, options_, operations_);
    timeGridView_ = new TimeGridView(*this, cache_, options_, operations_, painter_);
    for (QWidget* view :
         std::initializer_list<QWidget*>{dayView_, weekView_, weeksView_, yearView_, timeGridView_})
        stack_->addWidget(view);

    resourceBar_ = new QWidget;
    auto* barLayout = new QHBoxLayout(resourceBar_);
    barLayout->setContentsMargins(2, 2, 2, 2);
    previousResources_ = new QToolButton;
    previousResources_->setObjectName("PreviousResources");
    previousResources_->setText(QStringLiteral("◀"));
    nextResources_ = new QToolButton;
    nextResources_->setObjectName("NextResources");
    nextResources_->setText(QStringLiteral("▶"));
    resourceLabel_ = new QLabel;
    barLayout->addWidget(previousResources_);
    barLayout->addWidget(resourceLabel_, 1, Qt::AlignCenter);
    barLayout->addWidget(nextResources_);
    // The start of the page is clamped so that the last page stays full: with 10 resources and 4
    // per page, stepping forward gives 0, 4, 6, and stepping back from 6 gives 2, then 0.
    auto step = [this](int delta) {
        const int perPage = std::max(1, options_.resourcesPerPage);
        const int count = static_cast<int>(cache_.resources().size());
        options_.firstResource =
            std::clamp(options_.firstResource + delta * perPage, 0, std::max(0, count - perPage));
        emit resourceNavigatorButtonClick(delta);
        UpdateView();
    };
    connect(previousResources_, &QToolButton::clicked, this, guardedSlot([step] { step(-1); }));
    connect(nextResources_, &QToolButton::clicked, this, guardedSlot([step] { step(1); }));

    auto* viewArea = new QWidget;
    auto* viewLayout = new QVBoxLayout(viewArea);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout->setSpacing(0);
    viewLayout->addWidget(stack_, 1);
    viewLayout->addWidget(resourceBar_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(viewArea, 1);
    layout->addWidget(navigatorPanel_);

    connect(navigator_, &TSchedulerDateNavigator::selectionChanged, this, [this] {
        const std::set<int>& days = navigator_->selection();
        std::vector<int> selected(days.begin(), days.end());
        if (selected.empty())
            return;
        // The set is sorted and free of duplicates, so the selection has no gap exactly when its
        // span equals its size.
        const bool contiguous =
            selected.back() - selected.front() + 1 == static_cast<int>(selected.size());
        // In the day view, 10 days with a gap or 15 in a row change to the weeks view, while 10 in
        // a row or 3 with a gap stay. In the other views, 2 to 6 days change to the day view. A
        // single day keeps the view as it is, and the time grid takes any selection.
        if (!timeGrid_ && kind_ == TSchedulerViewKind::Day &&
            (selected.size() > kMaxDayViewDays || !contiguous) && selected.size() > 7)
            kind_ = TSchedulerViewKind::Weeks;
        else if (!timeGrid_ && kind_ != TSchedulerViewKind::Day && selected.size() > 1 &&
                 selected.size() < 7)
            kind_ = TSchedulerViewKind::Day;
        selectedDays_ = std::move(selected);
        UpdateView();
        emit viewChanged();
    });
    // The navigator's months reach beyond the span of the view, so they are answered from
    // eventDays_, which keeps its own listing, and not from the view's copies.
    navigator_->setEventDays([this](int first, int last) {
        return eventDays_.days(first, last, cache_.resources());
    });
    options_.firstDayOfWeek = FirstDayOfWeek();
    navigator_->setFirstDayOfWeek(options_.firstDayOfWeek);
    // These two come last: the position needs the layout built above, and SelectToday runs a whole
    // UpdateView, which uses the navigator, the stack and every view.
    SetViewPosition(position_);
    SelectToday();
}

// The store keeps a pointer to this listener and would otherwise notify a destroyed control.
TScheduler::~TScheduler() {
    if (storage_)
        storage_->RemoveListener(this);
}

// Both caches must have the new store before UpdateView, which reads resources and events through
// them. Setting the same store again does nothing, so it does not force a new reading; RefreshView
// does that.
void TScheduler::SetStorage(TCustomSchedulerStorage* storage) {
    if (storage_ == storage)
        return;
    if (storage_)
        storage_->RemoveListener(this);
    storage_ = storage;
    cache_.setStorage(storage);
    eventDays_.setStorage(storage);
    if (storage_)
        storage_->AddListener(this);
    UpdateView();
}

void TScheduler::SetResourceNavigatorVisible(bool value) {
    resourceNavigatorVisible_ = value;
    UpdateResourceBar();
}

void TScheduler::SetEventOperations(const TSchedulerEventOperations& operations) {
    operations_ = operations;
    RefreshView();
}

void TScheduler::SetReadOnly(bool value) {
    operations_.ReadOnly = value;
    RefreshView();
}

void TScheduler::SetEventImages(QList<QPixmap> images) {
    images_ = std::move(images);
    RefreshView();
}

// Copies already made were given their images by the previous handler, so they are invalidated
// before the rebuild. An empty handler removes the wrapper altogether.
void TScheduler::SetOnInitEventImages(InitEventImagesHandler handler) {
    if (handler) {
        cache_.setImagesHandler(
            [this, handler](TSchedulerControlEvent* event, std::vector<int>& images) {
                handler(this, event, images);
            });
    } else {
        cache_.setImagesHandler({});
    }
    cache_.invalidate();
    Rebuild();
}

// For callers that use what the view holds: a listing put off while the control was hidden is made
// first. Code inside the control that needs only the widget uses ShownView, which never lists.
SchedulerView* TScheduler::CurrentView() {
    catchUp();
    return ShownView();
}

SchedulerView* TScheduler::ShownView() const {
    // The cast holds because the constructor puts nothing but scheduler views on the stack.
    return static_cast<SchedulerView*>(stack_->currentWidget());
}

SchedulerEventCache& TScheduler::Events() {
    catchUp();
    return cache_;
}

// Returns true only when this call made the listing. During a hold the deferred flag stays set, so
// a later call can still make it.
bool TScheduler::catchUp() {
    // Copies in use by an edit stay until it ends.
    if (!listingDeferred_ || holds_ > 0)
        return false;
    List();
    return true;
}

// --- Views and days -----------------------------------------------------------

TSchedulerViewKind TScheduler::ActiveView() const {
    // kind_ keeps its value while the time grid is shown, so turning the time grid off brings back
    // the view chosen before.
    return timeGrid_ ? TSchedulerViewKind::TimeGrid : kind_;
}

std::vector<int> TScheduler::ViewDays() const {
    std::vector<int> days;
    // The first and last selected days are read from the ends of the vector, which relies on
    // selectedDays_ being sorted. An empty selection counts as today.
    const int first = selectedDays_.empty() ? today() : selectedDays_.front();
    const int last = selectedDays_.empty() ? first : selectedDays_.back();
    if (timeGrid_)
        return selectedDays_.empty() ? std::vector<int>{first} : selectedDays_;
    switch (kind_) {
    case TSchedulerViewKind::Day:
        days = selectedDays_.empty() ? std::vector<int>{first} : selectedDays_;
        if (days.size() > kMaxDayViewDays)
            days.resize(kMaxDayViewDays);
        break;
    case TSchedulerViewKind::Week: {
        // The week view's layout puts Saturday and Sunday together at its end.
        const int start = weekStart(first, 1);
        for (int d = 0; d < 7; ++d)
            days.push_back(start + d);
        break;
    }
    case TSchedulerViewKind::Weeks: {
        int from = weekStart(first, options_.firstDayOfWeek);
        int to = weekStart(last, options_.firstDayOfWeek) + 6;
        // With Monday as the first day of the week, 15 May 2024 alone gives 29 April to 2 June:
        // the week of 1 May up to the end of the week of 31 May. A selection spanning more than
        // seven days shows just the weeks from its first day to its last.
        if (last - first < 7) {
            // One day or week chosen: the weeks of its month.
            const QDate date = toQDate(first);
            const int monthStart = fromQDate(QDate(date.year(), date.month(), 1));
            from = weekStart(monthStart, options_.firstDayOfWeek);
            to = weekStart(monthStart + date.daysInMonth() - 1, options_.firstDayOfWeek) + 6;
        }
        for (int d = from; d <= to; ++d)
            days.push_back(d);
        break;
    }
    case TSchedulerViewKind::Year: {
        const int year = toQDate(first).year();
        // Running up to 1 January of the next year gives 365 or 366 days without a leap year test.
        for (int d = fromQDate(QDate(year, 1, 1)); d < fromQDate(QDate(year + 1, 1, 1)); ++d)
            days.push_back(d);
        break;
    }
    case TSchedulerViewKind::TimeGrid:
        break;
    }
    return days;
}

// The results are indexes into the cache's resources, not IDs, and are empty without grouping. A
// page may be short: with 10 resources, 4 per page and a start at 8 it holds 8 and 9. Zero per
// page means all of them.
std::vector<int> TScheduler::PageResources() const {
    std::vector<int> page;
    if (options_.grouping == gkNone)
        return page;
    const int count = static_cast<int>(cache_.resources().size());
    const int perPage = options_.resourcesPerPage <= 0 ? count : options_.resourcesPerPage;
    for (int r = options_.firstResource; r < count && static_cast<int>(page.size()) < perPage; ++r)
        page.push_back(r);
    return page;
}

void TScheduler::UpdateResourceBar() {
    const int count = static_cast<int>(cache_.resources().size());
    const int perPage = options_.resourcesPerPage <= 0 ? count : options_.resourcesPerPage;
    resourceBar_->setVisible(resourceNavigatorVisible_ && options_.grouping != gkNone && count > 0);
    previousResources_->setEnabled(options_.firstResource > 0);
    nextResources_->setEnabled(options_.firstResource + perPage < count);
    // The label counts from 1: a start at 4 with 4 per page and 10 resources reads "5 - 8 of 10".
    // The minimum keeps a short last page from naming more resources than exist.
    const int last = std::min(count, options_.firstResource + perPage);
    resourceLabel_->setText(
        count == 0
            ? QString()
            : QStringLiteral("%1 - %2 of %3").arg(options_.firstResource + 1).arg(last).arg(count));
}

// Only the end of the outermost update acts, and only if an UpdateView was asked for meanwhile.
// Any number of such requests becomes one.
void TScheduler::EndViewUpdate() {
    if (--viewUpdates_ > 0 || !viewUpdatePending_)
        return;
    viewUpdatePending_ = false;
    UpdateView();
}

void TScheduler::UpdateView() {
    if (viewUpdates_ > 0) {
        viewUpdatePending_ = true;
        return;
    }
    SchedulerView* view =
        timeGrid_                              ? static_cast<SchedulerView*>(timeGridView_)
        : kind_ == TSchedulerViewKind::Day   ? static_cast<SchedulerView*>(dayView_)
        : kind_ == TSchedulerViewKind::Week  ? static_cast<SchedulerView*>(weekView_)
        : kind_ == TSchedulerViewKind::Weeks ? static_cast<SchedulerView*>(weeksView_)
                                               : static_cast<SchedulerView*>(yearView_);
    if (stack_->currentWidget() != view)
        stack_->setCurrentWidget(view);
    // The view gets its days and its size before Rebuild, because the listing asks it for the span
    // these lead to.
    view->setDays(ViewDays());
    view->resize(stack_->size());
    // A view chosen reads every copy afresh (what the copies show may follow
    // more than the store); a change of the store rebuilds only what it touched.
    cache_.invalidate();
    Rebuild();
    // The navigator marks the days selected, not the days shown: one day chosen in the weeks view
    // stays one marked day, though the whole month is displayed.
    const std::set<int> shown(selectedDays_.begin(), selectedDays_.end());
    navigator_->setSelection(shown);
}

void TScheduler::ReadResources() {
    std::vector<SchedulerResource> resources;
    if (storage_) {
        const TSchedulerStorageResourceItems& items = storage_->Resources().Items();
        for (int i = 0; i < items.GetVisibleResourceCount(); ++i) {
            const TSchedulerStorageResourceItem* item = items.GetVisibleResource(i);
            resources.push_back(
                {item->ResourceID(), toQString(storage_->Resources().GetResourceName(item))});
        }
    }
    const int count = static_cast<int>(resources.size());
    // If resources disappear, the page start moves back to the last one left. The inner maximum
    // keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in order.
    options_.firstResource = std::clamp(options_.firstResource, 0, std::max(0, count - 1));
    cache_.setResources(std::move(resources));
}

void TScheduler::Rebuild() {
    // Copies in use by an edit stay until it ends; the rebuild follows then.
    if (holds_ > 0) {
        rebuildPending_ = true;
        return;
    }
    // Resources are read even if the listing is then put off, so the bar and the resource indexes
    // are up to date on a hidden page too.
    ReadResources();
    UpdateResourceBar();
    // Of the program's pages only one is on screen: a control on another one
    // makes its copies when it is shown or anything asks for them, so a view
    // command switching every page costs the shown one's copies alone.
    if (!isVisible() && window()->isVisible()) {
        listingDeferred_ = true;
        return;
    }
    List();
}

// The order matters: the view needs its page of resources before it prepares its span, the cache
// needs that span before it can supply copies, and refresh comes after both. The deferred flag is
// cleared first, so a call of catchUp from within does not start a second listing.
void TScheduler::List() {
    listingDeferred_ = false;
    SchedulerView* view = ShownView();
    view->setPageResources(PageResources());
    view->prepareSpan();
    double start = 0;
    double finish = 0;
    view->visibleSpan(start, finish);
    cache_.setRange(start, finish);
    view->refresh();
    // The days that hold events are asked again when the navigator paints.
    navigator_->update();
}

// Goes further than UpdateView, which renews the view's copies but leaves the navigator's event
// days to follow the store's versions. Here those are listed again as well.
void TScheduler::RefreshView() {
    eventDays_.invalidate();
    UpdateView();
}

// kind_ decides what is shown only while timeGrid_ is off, so callers that have to leave the time
// grid clear that flag first.
void TScheduler::ShowView(TSchedulerViewKind kind) {
    kind_ = kind;
    UpdateView();
    emit viewChanged();
}

// Keeps the rule other methods build on: selectedDays_ is sorted and has no duplicates, so its
// ends are the first and last day. Nothing is redrawn here; callers follow with UpdateView or
// ShowView.
void TScheduler::SetSelectedDays(std::vector<int> days) {
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    selectedDays_ = std::move(days);
}

void TScheduler::SetTimeGridActive(bool active) {
    timeGrid_ = active;
    UpdateView();
    emit viewChanged();
}

void TScheduler::SetDayViewActive() {
    timeGrid_ = false;
    ShowView(TSchedulerViewKind::Day);
}

void TScheduler::SetWeekViewActive(TSchedulerWeekViewDaysLayout layout) {
    timeGrid_ = false;
    options_.weekLayout = layout;
    ShowView(TSchedulerViewKind::Week);
}

void TScheduler::SetYearViewActive() {
    timeGrid_ = false;
    ShowView(TSchedulerViewKind::Year);
}

void TScheduler::SelectToday() {
    SetSelectedDays({today()});
    navigator_->makeVisible(today());
    UpdateView();
}

void TScheduler::SelectWorkDays() {
    const int first = selectedDays_.empty() ? today() : selectedDays_.front();
    const int start = weekStart(first, options_.firstDayOfWeek);
    std::vector<int> days;
    for (int d = 0; d < 7; ++d) {
        if (options_.isWorkDay(dayOfWeek(start + d)))
            days.push_back(start + d);
    }
    // With no work day set in the options the selection would be empty, so the day that chose the
    // week is taken instead.
    if (days.empty())
        days.push_back(first);
    SetSelectedDays(std::move(days));
    timeGrid_ = false;
    ShowView(TSchedulerViewKind::Day);
}

// The day is selected before the view is chosen, since ShowView works out its days from the
// selection. For the work week, SelectWorkDays then replaces that single day by the work days of
// its week.
void TScheduler::GoToDate(int day, TSchedulerGotoDateMode mode) {
    SetSelectedDays({day});
    navigator_->makeVisible(day);
    switch (mode) {
    case gdmDay:
        ShowView(TSchedulerViewKind::Day);
        break;
    case gdmWeek:
        ShowView(TSchedulerViewKind::Week);
        break;
    case gdmMonth:
        ShowView(TSchedulerViewKind::Weeks);
        break;
    case gdmWorkWeek:
        SelectWorkDays();
        break;
    }
}

void TScheduler::SetDayTimeScale(int minutes) {
    // Values outside the range are moved to its nearest end: 0 becomes 1 and 90 becomes 60.
    options_.timeScale = std::clamp(minutes, 1, 60);
    UpdateView();
}

void TScheduler::SetTimeGridMajorUnit(TSchedulerTimeGridScaleUnit unit) {
    options_.majorUnit = unit;
    // The minor unit must not come after the major one in the order of the enumeration, so it is
    // brought down along with it.
    if (options_.minorUnit > unit)
        options_.minorUnit = unit;
    UpdateView();
}

void TScheduler::SetTimeGridMinorUnit(TSchedulerTimeGridScaleUnit unit) {
    options_.minorUnit = unit;
    UpdateView();
}

void TScheduler::SetTimeGridTimeStep(int minutes) {
    options_.timeGridStep = minutes;
    UpdateView();
}

void TScheduler::SetTimeGridWorkDaysOnly(bool value) {
    options_.workDaysOnly = value;
    UpdateView();
}

void TScheduler::SetAlwaysShowEventTime(bool value) {
    options_.alwaysShowEventTime = value;
    // Neither the days nor the span change, so the view is refreshed from the copies it has.
    ShownView()->refresh();
}

// Once the panel is taken out, the view area is the only item of the layout. Inserting at 0 then
// puts the navigator to its left and at 1 to its right, so vpRight describes the side of the view
// and not of the navigator.
void TScheduler::SetViewPosition(TSchedulerViewPosition position) {
    position_ = position;
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    layout->removeWidget(navigatorPanel_);
    layout->insertWidget(position == vpRight ? 0 : 1, navigatorPanel_);
}

void TScheduler::SetDateNavigatorVisible(bool visible) {
    navigatorPanel_->setVisible(visible);
    RefreshView();
}

void TScheduler::SetGroupingKind(TSchedulerGroupingKind kind) {
    options_.grouping = kind;
    UpdateView();
}

// Zero stands for all resources on one page, and negative counts are treated as zero. Paging
// starts over at the first resource, because the old start belonged to pages of another size.
void TScheduler::SetResourcesPerPage(int count) {
    options_.resourcesPerPage = std::max(0, count);
    options_.firstResource = 0;
    UpdateView();
}

void TScheduler::SetWorkDays(int days) {
    // Only the seven lowest bits are kept; 0xFF, for one, is stored as 0x7F.
    options_.workDays = days & 0x7F;
    UpdateView();
}

void TScheduler::SetWorkTime(double start, double finish) {
    options_.workStart = start;
    options_.workFinish = finish;
    UpdateView();
}

// --- Store --------------------------------------------------------------------

void TScheduler::StorageChanged(TCustomSchedulerStorage*) {
    // The cache is not invalidated here, unlike in UpdateView, so it can carry over copies the
    // change did not touch. When an edit's own post causes the notice, the hold turns this into a
    // pending rebuild.
    Rebuild();
}

// With the whole calendar exchanged, both the view's copies and the navigator's counts are read
// afresh.
void TScheduler::CalendarReplaced(TCustomSchedulerStorage*) {
    RefreshView();
}

// The pointer is cleared before anything else, so neither the destructor nor a later SetStorage
// calls RemoveListener on a store that is gone.
void TScheduler::StorageRemoved(TCustomSchedulerStorage*) {
    storage_ = nullptr;
    cache_.setStorage(nullptr);
    eventDays_.setStorage(nullptr);
    ShownView()->refresh();
}

// An index outside the list, such as -1 for no resource, gives a null ID. NewCopy and dragMoved
// rely on this and pass their indexes on unchecked.
Variant TScheduler::ResourceID(int resource) const {
    const auto& resources = cache_.resources();
    return resource >= 0 && resource < static_cast<int>(resources.size()) ? resources[resource].id
                                                                          : Variant::Null();
}

// --- Intents --------------------------------------------------------------------

TSchedulerEditorSettings TScheduler::EditorSettings(TSchedulerEvent* event, bool isNew) const {
    TSchedulerEditorSettings settings;
    settings.readOnly = !operations_.canEdit();
    settings.isNew = isNew;
    settings.resources = cache_.resources();
    settings.allowSharing = allowSharing_;
    // The event is passed on as the exception, so that its own present time does not count as
    // taken. The function keeps the bare pointer and this control, and must not be called after
    // either is gone.
    settings.findAvailableTime = [this, event](double& start, double& finish, bool allDay,
                                               const Variant& resource) {
        return FindFreeTime(start, finish, allDay, resource, event);
    };
    return settings;
}

bool TScheduler::FindFreeTime(double& start, double& finish, bool allDay, const Variant& resource,
                                TSchedulerEvent* except) const {
    // Events without a resource count against every other.
    return storage_ &&
           FindAvailableTime(*storage_, start, finish, allDay, resource, true, 0, except);
}

// Storing is left to the callers, which decide by the returned code whether to post, remove or
// drop the copy. The form is destroyed on return.
int TScheduler::RunEditor(TSchedulerEvent* event, bool isNew) {
    std::unique_ptr<TSchedulerEventEditorForm> form = CreateEventEditorForm(window());
    form->Init(event, EditorSettings(event, isNew));
    return ask().runModal(*form);
}

// The right to show the dialog is enough to open it, in which case the settings make it read-only.
// The rights are therefore tested again after it closes: accepting without the right to edit posts
// nothing.
void TScheduler::openEvent(int index) {
    if (!storage_ || index < 0 || index >= cache_.count() ||
        !(operations_.canEdit() || operations_.DialogShow))
        return;
    // Posting changes the store, which asks for a rebuild. The hold delays it until afterEditing
    // has been emitted with this same copy.
    Hold hold(*this);
    TSchedulerControlEvent* copy = cache_.at(index).event;
    emit beforeEditing(copy);
    try {
        const int result = RunEditor(copy, false);
        if (result == QDialog::Accepted && operations_.canEdit()) {
            cache_.post(copy);
        } else if (result == TSchedulerEventEditorForm::DeleteResult && operations_.canDelete()) {
            emit beforeDeleting(copy, copy->EventType() != etNone);
            cache_.remove(copy, false);
        }
    } catch (...) {
        // Emitted on failure too, so that every beforeEditing has its counterpart before the
        // exception goes on.
        emit afterEditing(copy);
        throw;
    }
    emit afterEditing(copy);
}

void TScheduler::EditEvent(const TSchedulerEvent& event) {
    catchUp();
    int index = cache_.indexOf(event);
    if (index < 0) {
        // An event outside the listed span has no copy yet, so its day is shown and the search
        // repeated. If it is still not found, the index of -1 makes openEvent return without doing
        // anything.
        GoToDate(dayOf(event.Start()), gdmDay);
        index = cache_.indexOf(event);
    }
    openEvent(index);
}

TSchedulerControlEvent* TScheduler::NewCopy(double start, double finish, bool allDay,
                                              int resource) {
    TSchedulerControlEvent* copy = cache_.newCopy();
    copy->SetStart(start);
    copy->SetFinish(finish);
    copy->SetAllDayEvent(allDay);
    // A newEventResource_ function, if set, takes precedence over the resource clicked. A null or
    // empty ID leaves the copy without a resource.
    const Variant id = newEventResource_ ? newEventResource_() : ResourceID(resource);
    if (!id.IsEmptyOrNull())
        copy->SetResourceID(id);
    return copy;
}

void TScheduler::newEvent(double start, double finish, bool allDay, int resource) {
    if (!storage_ || !operations_.canCreate())
        return;
    Hold hold(*this);
    TSchedulerControlEvent* copy = NewCopy(start, finish, allDay, resource);
    emit beforeEditing(copy);
    try {
        // The new copy is either posted or, if the dialog is cancelled, handed back with
        // dropNewCopy, since nothing in the store stands behind it.
        if (RunEditor(copy, true) == QDialog::Accepted)
            cache_.post(copy);
        else
            cache_.dropNewCopy(copy);
    } catch (...) {
        emit afterEditing(nullptr);
        throw;
    }
    // The copy has become a stored event or is gone.
    emit afterEditing(nullptr);
}

void TScheduler::createInPlace(double start, double finish, bool allDay, int resource,
                                 const QString& caption) {
    if (!storage_ || !operations_.canCreate())
        return;
    Hold hold(*this);
    TSchedulerControlEvent* copy = NewCopy(start, finish, allDay, resource);
    // Set before beforeEditing is emitted, so handlers already see the typed caption. In
    // renameInPlace the order is reversed, and they still see the old one.
    copy->SetCaption(toCodePage(caption));
    emit beforeEditing(copy);
    try {
        cache_.post(copy);
    } catch (...) {
        emit afterEditing(nullptr);
        throw;
    }
    emit afterEditing(nullptr);
}

void TScheduler::renameInPlace(int index, const QString& caption) {
    if (!operations_.canInplaceEdit() || index < 0 || index >= cache_.count())
        return;
    Hold hold(*this);
    TSchedulerControlEvent* copy = cache_.at(index).event;
    emit beforeEditing(copy);
    try {
        copy->SetCaption(toCodePage(caption));
        cache_.post(copy);
    } catch (...) {
        emit afterEditing(copy);
        throw;
    }
    emit afterEditing(copy);
}

bool TScheduler::beginDrag(int index, bool sizing) {
    if (!storage_)
        return false;
    // A drag lasts over several calls, so its hold is a member and not a local variable. It lasts
    // until endDrag resets it; a false return has taken none.
    dragHold_ = std::make_unique<Hold>(*this);
    TSchedulerControlEvent* copy = cache_.at(index).event;
    cache_.beginDrag(index);
    if (sizing)
        emit beforeSizingEvent(copy);
    else
        emit beforeDragEvent(copy);
    return true;
}

bool TScheduler::dragMoved(double start, double finish, int fromResource, int toResource) {
    const Variant from = ResourceID(fromResource);
    const Variant to = ResourceID(toResource);
    // Without a target resource, the source is passed as a null pointer and the target as a null
    // ID.
    return cache_.dragTo(start, finish, toResource >= 0 ? &from : nullptr, &to);
}

void TScheduler::endDrag(int index, bool sizing, bool accepted, double start, double finish,
                           int fromResource, int resource) {
    TSchedulerControlEvent* copy = cache_.at(index).event;
    auto after = [&] {
        if (sizing)
            emit afterSizingEvent(copy);
        else
            emit afterDragEvent(copy);
        // Released after the signal: the pending rebuild may run right here, so the copy must not
        // be used below this point.
        dragHold_.reset();
    };
    try {
        // The final position is applied once more before the drag is closed, as it may differ from
        // the last one reported. A refused drag skips this and leaves the rest to the cache.
        if (accepted)
            dragMoved(start, finish, fromResource, resource);
        cache_.endDrag(accepted);
    } catch (...) {
        after();
        throw;
    }
    after();
}

// The indexes refer to the current copies, and the hold keeps a rebuild from renumbering them
// between two deletions. Grouping them in one store update needs a matching end on both paths,
// which is why the failure path closes it before throwing on.
void TScheduler::DeleteEvents(const std::vector<int>& indexes, bool series) {
    if (!storage_ || !operations_.canDelete() || indexes.empty())
        return;
    Hold hold(*this);
    storage_->BeginUpdate();
    try {
        for (int index : indexes) {
            TSchedulerControlEvent* copy = cache_.at(index).event;
            emit beforeDeleting(copy, copy->EventType() != etNone);
            cache_.remove(copy, series);
        }
    } catch (...) {
        storage_->EndUpdateAfterFailure();
        throw;
    }
    storage_->EndUpdate();
}

// A key pressed by mistake must not take events away: the Delete key asks
// first (the pop-up menu's Delete is a choice of its own).
void TScheduler::deleteSelected() {
    const std::vector<int> indexes = cache_.selectedIndexes();
    if (!storage_ || !operations_.canDelete() || indexes.empty())
        return;
    // A single recurring event gets its own wording, because only that occurrence goes:
    // DeleteEvents is called below with series off.
    const bool occurrence =
        indexes.size() == 1 && cache_.at(indexes.front()).event->EventType() != etNone;
    const QString text =
        indexes.size() > 1 ? QStringLiteral("Delete the %1 selected events?").arg(indexes.size())
        : occurrence       ? QStringLiteral("Delete this occurrence of the series?")
                           : QStringLiteral("Delete this event?");
    if (ask().message({QStringLiteral("Delete"), text, AskIcon::Question,
                       {AskButton::Yes, AskButton::No}}) != AskButton::Yes)
        return;
    DeleteEvents(indexes, false);
}

void TScheduler::goToDay(int day) {
    GoToDate(day, gdmDay);
}

// The selected days move together: by a day, or by what the view shows at
// once (a month in the month view, a year in the year view).
void TScheduler::stepDates(SchedulerStep step) {
    if (selectedDays_.empty())
        SetSelectedDays({today()});
    const int first = selectedDays_.front();
    int shift = 0;
    switch (step) {
    case SchedulerStep::Today:
        shift = today() - first;
        break;
    case SchedulerStep::PreviousDay:
    case SchedulerStep::NextDay:
        shift = step == SchedulerStep::NextDay ? 1 : -1;
        break;
    case SchedulerStep::PreviousPage:
    case SchedulerStep::NextPage: {
        const int sign = step == SchedulerStep::NextPage ? 1 : -1;
        const QDate from = toQDate(first);
        // The shift is measured in days from the first selected day. From 31 January 2023 a month
        // ahead is 28 February, as QDate stops at the end of a shorter month, which makes it 28.
        if (!timeGrid_ && kind_ == TSchedulerViewKind::Weeks)
            shift = fromQDate(from.addMonths(sign)) - first;
        else if (!timeGrid_ && kind_ == TSchedulerViewKind::Year)
            shift = fromQDate(from.addYears(sign)) - first;
        else if (!timeGrid_ && kind_ == TSchedulerViewKind::Week)
            shift = 7 * sign;
        else
            shift = sign * std::max<int>(1, selectedDays_.back() - first + 1);
        break;
    }
    }
    std::vector<int> days = selectedDays_;
    // One shift for all days keeps the gaps between them.
    for (int& day : days)
        day += shift;
    SetSelectedDays(std::move(days));
    navigator_->makeVisible(selectedDays_.front());
    UpdateView();
    emit selectionChanged();
}

void TScheduler::viewSelectionChanged() {
    emit selectionChanged();
}

} // namespace kelmo
