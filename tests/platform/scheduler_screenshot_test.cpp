// Pictures of the scheduler control for people to look at: a realistic week
// in every kind of view, the editor and the recurrence editor. Runs only when
// KELMO_SCREENSHOT_DIR names a folder (under Xvfb, for example).
#include "platform/scheduler/editors/recurrence_editor_form.h"
#include "tests/platform/scheduler_test_support.h"

#include <QDir>
#include <QPainter>

namespace kelmo::test {
namespace {

// The transparent fill comes first because a new QPixmap has undefined pixels. The half-pixel
// coordinates centre the one-pixel pen on pixels, which keeps the straight edges sharp under
// antialiasing.
QPixmap Envelope() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x40, 0x50, 0x70));
    painter.setBrush(QColor(0xFF, 0xF6, 0xD8));
    painter.drawRect(QRectF(1.5, 3.5, 13, 9));
    painter.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
    return pixmap;
}

// One control is walked through all the pictures, and a setting stays until a later step changes
// it. The order therefore matters: a step moved or left out can alter every picture after it.
TEST(SchedulerScreenshots, RealisticWeekInEveryView) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    // Saving an image does not create folders, so the whole path is made first. An existing folder
    // is fine.
    QDir().mkpath(folder);
    sample::SampleStorage storage;
    sample::FillSampleWeek(storage);
    TScheduler scheduler;
    scheduler.setWindowTitle(QStringLiteral("Scheduler"));
    scheduler.resize(1280, 820);
    scheduler.SetEventImages({Envelope()});
    scheduler.SetOnInitEventImages(
        [](TScheduler*, TSchedulerControlEvent* event, std::vector<int>& images) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "Phone call" gets image 0, the envelope, while "Call by Phone" gets none.
            if (event->Caption().rfind("Phone", 0) == 0)
                images.push_back(0);
        });
    sample::AddResource(storage, "Anna");
    sample::AddResource(storage, "Boris");
    scheduler.SetStorage(&storage);
    scheduler.SetResourcesPerPage(2);
    scheduler.SetResourceNavigatorVisible(true);
    scheduler.show();
    const int tuesday = static_cast<int>(sample::Day(2024, 5, 14));
    // Pending layout and painting are handled before the grab, or the picture could show the state
    // before the last command. The name "07_month" ends up as 07_month.png in the folder.
    auto shot = [&](const char* name) {
        QApplication::processEvents();
        scheduler.grab().save(folder + QLatin1Char('/') + QLatin1String(name) +
                              QStringLiteral(".png"));
    };
    scheduler.GoToDate(tuesday, gdmDay);
    shot("01_day_by_resource");
    scheduler.SetGroupingKind(gkNone);
    scheduler.SetDayTimeScale(15);
    shot("02_day_no_grouping_15min");
    scheduler.SetDayTimeScale(30);
    scheduler.SetGroupingKind(gkByResource);
    scheduler.SelectWorkDays();
    shot("03_work_week_by_resource");
    // The days chosen by SelectWorkDays stay, so this picture differs from the one before only in
    // its grouping.
    scheduler.SetGroupingKind(gkByDate);
    shot("04_work_week_by_date");
    scheduler.SetGroupingKind(gkNone);
    scheduler.GoToDate(tuesday, gdmWeek);
    scheduler.SetWeekViewActive(wdlTwoColumns);
    shot("05_week_two_columns");
    scheduler.SetWeekViewActive(wdlOneColumn);
    shot("06_week_one_column");
    scheduler.GoToDate(tuesday, gdmMonth);
    shot("07_month");
    scheduler.SetGroupingKind(gkByResource);
    shot("08_month_by_resource");
    scheduler.SetGroupingKind(gkNone);
    scheduler.SetYearViewActive();
    shot("09_year");
    // Grouping and the single day are put back before the time grid is switched on, because the
    // year picture was taken ungrouped.
    scheduler.SetGroupingKind(gkByResource);
    scheduler.GoToDate(tuesday, gdmDay);
    scheduler.SetTimeGridActive(true);
    // Each time grid picture sets both units, the minor one smaller than the major one: hours in
    // days, days in weeks, months in quarters.
    scheduler.SetTimeGridMajorUnit(tuDay);
    scheduler.SetTimeGridMinorUnit(tuHour);
    shot("10_time_grid_day_hours");
    scheduler.SetTimeGridMajorUnit(tuWeek);
    scheduler.SetTimeGridMinorUnit(tuDay);
    scheduler.SetTimeGridWorkDaysOnly(true);
    shot("11_time_grid_work_week_days");
    // Switched off again so that the limit to work days does not carry over to the quarter
    // picture.
    scheduler.SetTimeGridWorkDaysOnly(false);
    scheduler.SetTimeGridMajorUnit(tuQuarter);
    scheduler.SetTimeGridMinorUnit(tuMonth);
    shot("12_time_grid_quarter_months");
    scheduler.SetTimeGridActive(false);
    scheduler.SetViewPosition(vpRight);
    scheduler.GoToDate(tuesday, gdmDay);
    shot("13_navigator_left");
}

TEST(SchedulerScreenshots, EditorAndRecurrenceEditor) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    sample::SampleStorage storage;
    sample::FillSampleWeek(storage);
    TSchedulerEvent* event = nullptr;
    // The loop runs to the end, so if several events had this caption the last one would be used.
    for (int i = 0; i < storage.GetEventCount(); ++i) {
        if (storage.GetEvent(i)->Caption() == "Team meeting")
            event = storage.GetEvent(i);
    }
    // Stops the test here when the sample week has no such event, since the pointer is
    // dereferenced from the next line on.
    ASSERT_NE(event, nullptr);
    TSchedulerControlEvent copy(event);
    TSchedulerEventEditorForm editor;
    TSchedulerEditorSettings settings;
    settings.resources = {{Variant(std::string("Anna")), QStringLiteral("Anna")},
                          {Variant(std::string("Boris")), QStringLiteral("Boris")}};
    settings.allowSharing = true;
    editor.Init(&copy, settings);
    editor.meMessage->setPlainText(QStringLiteral("Agenda: orders, holidays, the new invoicing."));
    // Shown without a modal loop, so the test goes on at once and can grab the window itself.
    editor.show();
    QApplication::processEvents();
    editor.grab().save(folder + QStringLiteral("/20_editor.png"));

    TSchedulerRecurrenceEventEditorForm recurrence;
    std::string value;
    // Fills value with the recurrence rule of the stored event, so it has to run before Init
    // receives that value.
    event->GetRecurrenceInfoValue(value);
    recurrence.Init(*event, {value, event->Start(), event->Finish(), false}, false);
    recurrence.show();
    QApplication::processEvents();
    recurrence.grab().save(folder + QStringLiteral("/21_recurrence_weekly.png"));
    // The same window serves for the second picture: the monthly pattern is chosen first, then the
    // variant within it. The weekly picture must be saved before this.
    recurrence.rbMonthly->setChecked(true);
    recurrence.rbMonthlyThe->setChecked(true);
    QApplication::processEvents();
    recurrence.grab().save(folder + QStringLiteral("/22_recurrence_monthly.png"));
}

} // namespace
} // namespace kelmo::test
