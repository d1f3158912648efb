// Pictures of the KelmoUser main window with a received group calendar, for
// people to look at: "My Resource" in the work week and "Group Resources"
// with two resources side by side. Runs only when KELMO_SCREENSHOT_DIR names
// a folder (under Xvfb, for example).
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/widgets/page_control.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "tests/user-app/isolated_form.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Renders the main window in five view states to PNG files, from a calendar laid out around the
// current date. Rows of this type pass through publishWeek into a store and from there to a file,
// which the form reads while it loads; the program folder and the file must therefore exist before
// the form does. Each picture builds on the page, view and size that the earlier steps left, so
// reordering the steps changes what the pictures show.
struct Appointment {
    const char* caption;
    const char* resource;
    int dayOfWeek; // 1 Monday
    // Hours since midnight with a decimal fraction: 9.5 is 9:30.
    double hour;
    double hours;
};

// The week that holds today, as the manager would publish it.
void publishWeek() {
    const std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    const Appointment week[] = {{"Team meeting", "WS07", 1, 9, 1},
                                {"Call with supplier", "WS07", 1, 11, 0.5},
                                {"Budget review", "WS07", 2, 10, 2},
                                {"Lunch with Anna", "WS07", 3, 12, 1},
                                {"Customer visit", "WS07", 4, 14, 1.5},
                                {"Weekly report", "WS07", 5, 15, 1},
                                {"Dentist", "Anna", 1, 8, 1},
                                {"Training", "Anna", 2, 13, 3},
                                {"Project planning", "Anna", 3, 9.5, 1.5},
                                {"Interview", "Anna", 5, 10, 1}};
    InUpdate(*store, [&] {
        // The resources come first because the events below refer to them by these names.
        for (const char* name : {"WS07", "Anna"})
            AddNamedResource(*store, name);
        // Steps back to this week's Monday: Wednesday, day 3, gives (3 + 6) % 7 = 2 days back,
        // Monday gives 0 and Sunday 6.
        const int monday = today() - (dayOfWeek(today()) + 6) % 7;
        for (const Appointment& a : week) {
            TSchedulerEvent* event = store->createEvent();
            event->SetCaption(a.caption);
            // Times are day numbers with the hour as a fraction. Training, on day 2 at 13 for 3
            // hours, runs from monday + 1 + 13/24 to monday + 1 + 16/24.
            event->SetStart(monday + a.dayOfWeek - 1 + a.hour / 24);
            event->SetFinish(monday + a.dayOfWeek - 1 + (a.hour + a.hours) / 24);
            event->SetResourceID(Variant(a.resource));
            store->PostEvents();
        }
    });
    WriteCalendarFile("kelmoschLAN", *store, 2, true, {{"WS07", "W", "11"}, {"Anna", "W", "11"}});
}

TEST(AppScreenshots, MyResourceAndGroupResources) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    // A variable that is set but empty counts as not set.
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    ProgramFolder programFolder;
    publishWeek();
    IsolatedForm form;
    form.Schetchik->setEnabled(false);
    form.loaded();
    form.resize(1280, 800);
    form.show();
    auto shot = [&](const char* name) {
        // Lets pending layout and paint events run, or the picture would show the state before the
        // last click.
        QApplication::processEvents();
        form.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
    };
    form.ribbon().button("BarLargeButton19")->click();
    shot("user_01_my_resource_work_week");
    form.PageControl1->setActivePage(form.groupPage());
    shot("user_02_group_resources_work_week");
    form.ribbon().button("BarLargeButton20")->click();
    shot("user_03_group_resources_month");
    form.resize(1024, 700);
    form.ribbon().setCurrentWidget(form.ribbon().tab("Horizontal Timeline"));
    form.ribbon().button("BarButton70")->click();
    shot("user_04_group_resources_year_by_days");
    form.PageControl1->setActivePage(form.TabSheet1);
    form.ribbon().setCurrentWidget(form.ribbon().tab("Vertical Timeline"));
    form.ribbon().button("BarLargeButton18")->click();
    shot("user_05_my_resource_today_season_navigator");
}

} // namespace
