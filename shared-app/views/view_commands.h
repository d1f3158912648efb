#pragma once
// The view, time-scale and display commands of the ribbon, run over the
// program's schedulers alike (the user program's personal then group
// scheduler, the manager's one). It builds and holds its buttons and owns
// the follow-up timer of the day views' time-ruler menu; the down states of
// its buttons and the track-bar positions live in the ribbon, which the
// window's property store keeps.
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/timer.h"
#include "shared-app/views/view_command_table.h"
#include "shared-app/views/view_ribbon.h"

#include <QObject>
#include <functional>
#include <vector>

namespace kelmo {

class ViewCommands : public QObject {
    Q_OBJECT
public:
    // The "Time interval" positions: minutes of a row or column, and the hint.
    struct TimeInterval {
        int minutes;
        const char* hint;
    };
    static const std::array<TimeInterval, 6> kTimeIntervals;
    static constexpr int kTrackBarDelayMs = 500;

    explicit ViewCommands(QObject* parent = nullptr);

    // The view tabs after the ribbon's current last tab, and the group
    // "View" of the Options tab.
    void buildTabs(Ribbon& ribbon, const QStyle& style);
    void buildOptions(Ribbon& ribbon, RibbonTab& options);
    const ViewButtons& buttons() const { return buttons_; }

    // The schedulers of the window, asked at each command: a window may add
    // pages after it made the commands.
    using Schedulers = std::function<std::vector<TScheduler*>()>;
    void setSchedulers(Schedulers schedulers) { schedulers_ = std::move(schedulers); }
    std::vector<TScheduler*> schedulers() const { return schedulers_(); }
    // Runs at the end of every command the program saves its settings after
    // (every command but the track bars' changes and the ruler's follow-up).
    void setOnSaved(std::function<void()> saved) { saved_ = std::move(saved); }
    // Shows or hides, with the date navigators, what the program adds to them.
    void setOnNavigatorShown(std::function<void(bool)> shown) {
        navigatorShown_ = std::move(shown);
    }

    // One of the fifteen view commands, by its button.
    void run(const QString& button);
    void resetViewButtons();
    // A track bar's new value; the user's move of it.
    void trackBarChanged(Timeline tab);
    void trackBarMoved(Timeline tab);
    // A choice in a day view's time-ruler menu, and the follow-up it starts.
    void rulerChosen(TScheduler* scheduler);
    void followRuler();
    void setTimeFormat(bool twentyFourHours);
    void placeNavigator(TSchedulerViewPosition position);
    void showNavigator();
    void groupBy(TSchedulerGroupingKind kind);
    void showEventTime();
    // At start, after the property store: the times follow the restored
    // 12/24-hour buttons, the time grids' step its track bar, and the
    // navigator placement its switch.
    void restore();

    Timer* TimerTrackBara;

private:
    RibbonEditItem* trackBar(Timeline tab) const;
    // The scale at the track bar's position.
    const TimeInterval& intervalOf(Timeline tab) const;
    void enableNavigatorPlacement();
    void saved();

    ViewButtons buttons_;
    Schedulers schedulers_;
    TScheduler* rulerSource_ = nullptr;
    std::function<void()> saved_;
    std::function<void(bool)> navigatorShown_;
};

} // namespace kelmo
