#include "shared-app/views/view_commands.h"

#include "platform/scheduler/control/scheduler_dates.h"

#include <QButtonGroup>
#include <algorithm>

namespace kelmo {
namespace {

int positionOf(int minutes) {
    const auto& intervals = ViewCommands::kTimeIntervals;
    const auto found = std::find_if(intervals.begin(), intervals.end(),
                                    [minutes](const auto& i) { return i.minutes == minutes; });
    return found == intervals.end() ? -1 : int(found - intervals.begin());
}

} // namespace

const std::array<ViewCommands::TimeInterval, 6> ViewCommands::kTimeIntervals = {{
    {5, "5 Minutes"},
    {6, "6 Minutes"},
    {10, "10 Minutes"},
    {15, "15 Minutes"},
    {30, "30 Minutes"},
    {60, "60 Minutes"},
}};

ViewCommands::ViewCommands(QObject* parent)
    : QObject(parent), TimerTrackBara(new Timer(kTrackBarDelayMs, false, this)) {
}

void ViewCommands::buildTabs(Ribbon& ribbon, const QStyle& style) {
    buildViewTabs(ribbon, style, buttons_);
}

void ViewCommands::buildOptions(Ribbon& ribbon, RibbonTab& options) {
    buildViewOptions(ribbon, options, buttons_);
}

void ViewCommands::run(const QString& button) {
    const auto command = std::find_if(kViewCommands.begin(), kViewCommands.end(),
                                      [&](const ViewCommand& c) { return button == c.button; });
    if (command == kViewCommands.end())
        return;
    for (TScheduler* scheduler : schedulers()) {
        scheduler->BeginViewUpdate();
        command->setUp(*scheduler);
        scheduler->EndViewUpdate();
    }
    resetViewButtons();
    buttons_.views[std::size_t(command - kViewCommands.begin())]->setChecked(true);
    saved();
}

// The view buttons are one exclusive set, which keeps one down: it lets go
// only while the set is not exclusive.
void ViewCommands::resetViewButtons() {
    QButtonGroup* set = buttons_.views.front()->group();
    if (set)
        set->setExclusive(false);
    for (RibbonButton* button : buttons_.views)
        button->setChecked(false);
    if (set)
        set->setExclusive(true);
}

void ViewCommands::trackBarChanged(Timeline tab) {
    RibbonEditItem* bar = trackBar(tab);
    const TimeInterval& interval = intervalOf(tab);
    const bool timeGrid = tab == Timeline::Horizontal;
    for (TScheduler* scheduler : schedulers()) {
        if (scheduler->TimeGridActive() != timeGrid)
            continue;
        if (timeGrid)
            scheduler->SetTimeGridTimeStep(interval.minutes);
        else
            scheduler->SetDayTimeScale(interval.minutes);
    }
    bar->setHint(QString::fromLatin1(interval.hint));
}

// Touching a track bar brings its scale into sight on the days the user
// looks at; it never jumps back to today.
void ViewCommands::trackBarMoved(Timeline tab) {
    bool changed = false;
    for (TScheduler* scheduler : schedulers()) {
        scheduler->BeginViewUpdate();
        changed = showTimeScaleView(tab, *scheduler) || changed;
        scheduler->EndViewUpdate();
    }
    if (!changed)
        return;
    resetViewButtons();
    buttons_.view(todayButton(tab))->setChecked(true);
    saved();
}

void ViewCommands::rulerChosen(TScheduler* scheduler) {
    rulerSource_ = scheduler;
    TimerTrackBara->setEnabled(true);
}

// The scale just chosen in a day view reaches the track bar and the other
// day views, also when the track bar already stood at it; a scale the track
// bar does not offer stays where it was chosen.
void ViewCommands::followRuler() {
    TimerTrackBara->setEnabled(false);
    TScheduler* source = rulerSource_ ? rulerSource_ : schedulers().front();
    rulerSource_ = nullptr;
    if (source->TimeGridActive())
        return;
    const int position = positionOf(source->DayTimeScale());
    if (position < 0)
        return;
    RibbonEditItem* bar = trackBar(Timeline::Vertical);
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(position);
    }
    trackBarChanged(Timeline::Vertical);
}

void ViewCommands::setTimeFormat(bool twentyFourHours) {
    SetIs24HourTimeFormat(twentyFourHours);
    for (TScheduler* scheduler : schedulers())
        scheduler->RefreshView();
    (twentyFourHours ? buttons_.twentyFourHours : buttons_.twelveHours)->setChecked(true);
    saved();
}

void ViewCommands::placeNavigator(TSchedulerViewPosition position) {
    for (TScheduler* scheduler : schedulers())
        scheduler->SetViewPosition(position);
    // "at Right" puts the date navigator at the right: the view on the left.
    (position == vpLeft ? buttons_.navigatorAtRight : buttons_.navigatorAtLeft)->setChecked(true);
    saved();
}

void ViewCommands::showNavigator() {
    const bool shown = buttons_.dateNavigator->isChecked();
    for (TScheduler* scheduler : schedulers())
        scheduler->SetDateNavigatorVisible(shown);
    if (navigatorShown_)
        navigatorShown_(shown);
    enableNavigatorPlacement();
    saved();
}

void ViewCommands::groupBy(TSchedulerGroupingKind kind) {
    for (TScheduler* scheduler : schedulers())
        scheduler->SetGroupingKind(kind);
    saved();
}

void ViewCommands::showEventTime() {
    const bool always = buttons_.alwaysShowEventTime->isChecked();
    for (TScheduler* scheduler : schedulers())
        scheduler->SetAlwaysShowEventTime(always);
    saved();
}

// Nothing but its track bar sets the time grids' step, so they start as it
// stands: a first start found them at the control's own hour step while the
// track bar showed its designed 6 minutes.
void ViewCommands::restore() {
    SetIs24HourTimeFormat(buttons_.twentyFourHours->isChecked());
    const TimeInterval& step = intervalOf(Timeline::Horizontal);
    for (TScheduler* scheduler : schedulers()) {
        scheduler->SetTimeGridTimeStep(step.minutes);
        scheduler->RefreshView();
    }
    trackBar(Timeline::Horizontal)->setHint(QString::fromLatin1(step.hint));
    if (navigatorShown_)
        navigatorShown_(buttons_.dateNavigator->isChecked());
    enableNavigatorPlacement();
}

// "at Right" and "at Left" place the date navigator: without it they have
// nothing to place.
void ViewCommands::enableNavigatorPlacement() {
    const bool shown = buttons_.dateNavigator->isChecked();
    buttons_.navigatorAtRight->setEnabled(shown);
    buttons_.navigatorAtLeft->setEnabled(shown);
}

RibbonEditItem* ViewCommands::trackBar(Timeline tab) const {
    return tab == Timeline::Vertical ? buttons_.verticalInterval : buttons_.horizontalInterval;
}

const ViewCommands::TimeInterval& ViewCommands::intervalOf(Timeline tab) const {
    const int position = trackBar(tab)->value().toInt();
    return kTimeIntervals[std::clamp(position, 0, int(kTimeIntervals.size()) - 1)];
}

void ViewCommands::saved() {
    if (saved_)
        saved_();
}

} // namespace kelmo
