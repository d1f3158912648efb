// The views after the user's or the calendar's changes, against one frame
// (16 ms): the month view re-read and repainted after a change in a large
// calendar with many long-running series, the time grid's "Current Year" by
// days, and one view command switching both pages' schedulers.
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/views/view_commands.h"
#include "tests/support/scheduler_sample.h"

#include <QImage>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

using namespace kelmo;

const int kMonthDay = static_cast<int>(sample::Day(2024, 5, 14));
constexpr int kFiveYears = 5 * 365;

// count events, a share of them weekly series begun up to five years before
// the day; the single events lie within a year around it.
void FillCalendar(TCustomSchedulerStorage& storage, int day, int count, double seriesShare) {
    std::mt19937 random(7);
    storage.BeginUpdate();
    for (int i = 0; i < count; ++i) {
        sample::SampleEvent fields{};
        const bool series = i < count * seriesShare;
        const int first = series ? day - int(random() % kFiveYears)
                                 : day - 182 + int(random() % 365);
        fields.start = first + sample::Time(7 + random() % 12, (random() % 4) * 15);
        fields.finish = fields.start + (30 + (random() % 6) * 15) / 1440.0;
        fields.caption = i % 3 ? "Customer visit" : "Budget review with the team";
        fields.resource = i % 2 ? "Anna" : "Boris";
        fields.label = static_cast<int>(random() % 11);
        if (series)
            sample::AddWeekly(storage, fields, 1 << (1 + random() % 5));
        else
            sample::AddSample(storage, fields);
    }
    storage.EndUpdate();
}

struct Control {
    sample::SampleStorage storage;
    TScheduler scheduler;
    Control() {
        scheduler.resize(1280, 820);
        sample::AddResource(storage, "Anna");
        sample::AddResource(storage, "Boris");
        scheduler.SetStorage(&storage);
        scheduler.show();
    }
};

void Paint(SchedulerView* view, QImage& image) {
    view->relayout();
    QPainter painter(&image);
    view->render(painter);
}

// One event's caption changes: the control re-reads the month's copies
// from the store and the month view is laid out and painted again.
void BM_MonthAfterAChangeIn10000Events(benchmark::State& state) {
    Control control;
    FillCalendar(control.storage, kMonthDay, 10000, 0.3);
    control.scheduler.GoToDate(kMonthDay, gdmMonth);
    SchedulerView* view = control.scheduler.CurrentView();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    TSchedulerEvent* changed = control.storage.GetEvent(control.storage.GetEventCount() - 1);
    int round = 0;
    for (auto _ : state) {
        changed->BeginEditing();
        changed->SetCaption(++round % 2 ? "Customer visit moved" : "Customer visit");
        changed->EndEditing();
        Paint(view, image);
    }
    state.counters["events"] = control.storage.GetEventCount();
    state.counters["copies"] = control.scheduler.Events().count();
}

void BM_TimeGridCurrentYearByDays(benchmark::State& state) {
    Control control;
    control.scheduler.SetTimeGridActive(true);
    control.scheduler.GoToDate(kMonthDay, gdmDay);
    control.scheduler.SetTimeGridMajorUnit(tuYear);
    control.scheduler.SetTimeGridMinorUnit(tuDay);
    const int year = static_cast<int>(sample::Day(2024, 1, 1));
    std::mt19937 random(42);
    control.storage.BeginUpdate();
    for (int i = 0; i < 2000; ++i) {
        sample::SampleEvent fields{};
        fields.start = year + int(random() % 366) + sample::Time(8 + random() % 9);
        fields.finish = fields.start + 1.0 / 24;
        fields.caption = "Customer visit";
        fields.resource = i % 2 ? "Anna" : "Boris";
        sample::AddSample(control.storage, fields);
    }
    control.storage.EndUpdate();
    SchedulerView* view = control.scheduler.CurrentView();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        Paint(view, image);
    state.counters["events"] = control.scheduler.Events().count();
}

struct BothPages {
    Control personal;
    Control group;
    Ribbon ribbon;
    std::unique_ptr<ViewCommands> commands;
    BothPages() {
        FillCalendar(personal.storage, kMonthDay, 2000, 0.3);
        FillCalendar(group.storage, kMonthDay, 2000, 0.3);
        commands = std::make_unique<ViewCommands>();
        commands->buildTabs(ribbon, *ribbon.style());
        commands->buildOptions(ribbon, *ribbon.addTab("Options"));
        commands->setSchedulers([this] {
            return std::vector<TScheduler*>{&personal.scheduler, &group.scheduler};
        });
    }
    void run(benchmark::State& state) {
        int round = 0;
        for (auto _ : state)
            commands->run(++round % 2 ? "BarButton70" : "BarLargeButton18");
    }
};

// "&Today" of the Vertical Timeline and "Days" of "Current Year" in turn,
// each on a personal and a group scheduler of 2 000 events each, both shown.
void BM_ViewCommandOnBothSchedulers(benchmark::State& state) {
    BothPages pages;
    pages.run(state);
}

// The same as the user program has it: the two schedulers are pages of one
// window, of which the personal one is shown.
void BM_ViewCommandOnBothPagesOneShown(benchmark::State& state) {
    BothPages pages;
    QStackedWidget window;
    window.resize(1280, 820);
    window.addWidget(&pages.personal.scheduler);
    window.addWidget(&pages.group.scheduler);
    window.setCurrentWidget(&pages.personal.scheduler);
    window.show();
    pages.run(state);
    // The pages belong to the fixture, not to the window.
    window.removeWidget(&pages.personal.scheduler);
    window.removeWidget(&pages.group.scheduler);
    pages.personal.scheduler.setParent(nullptr);
    pages.group.scheduler.setParent(nullptr);
}

BENCHMARK(BM_MonthAfterAChangeIn10000Events)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeGridCurrentYearByDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCommandOnBothSchedulers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewCommandOnBothPagesOneShown)->Unit(benchmark::kMillisecond);

} // namespace
