// The automatic backup's tick as the window thread runs it: the calendar's
// stream and sections written and synced in one replacement of today's file,
// then the removal of old backups in a folder that holds 400 of them.
#include "calendar-store/core/event.h"
#include "calendar-store/core/storage.h"
#include "platform/files/backup_files.h"
#include "shared-app/backup/backup_commands.h"
#include "shared-app/backup/backup_host.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "tests/support/fake_window_context.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace kelmo;

class BenchHost : public BackupHost, public test::FakeWindowContext {
public:
    BenchHost() { day = QDate(2026, 6, 30); }
    MainWindowContext windowContext() override { return context(); }
    bool EventEditing() const override { return false; }
    void RestoreCalendar(const std::string&) override {}
    TSchedulerStorage& ownCalendar() override { return *store; }
    void backupOwnCalendar(const std::string& file) override {
        WriteCalendarFile(file, *store, 2, true);
    }

    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
};

// Working days of appointments over the years, every tenth one a weekly
// series.
void fill(TSchedulerStorage& store, int events) {
    InUpdate(store, [&] {
        AddNamedResource(store, "WS07");
        for (int index = 0; index < events; ++index) {
            TSchedulerEvent* event = store.createEvent();
            const double day = 45000 + index / 8;
            event->SetCaption("Appointment " + std::to_string(index));
            event->SetLocation("Room " + std::to_string(index % 12));
            event->SetStart(day + (8 + index % 8) / 24.0);
            event->SetFinish(day + (9 + index % 8) / 24.0);
            event->SetResourceID(Variant("WS07"));
            if (index % 10 == 0) {
                event->SetEventType(etPattern);
                event->RecurrenceInfo().SetRecurrence(reWeekly);
                event->RecurrenceInfo().SetPeriodicity(1);
                event->RecurrenceInfo().SetOccurDays(1u << (1 + index % 5));
                event->RecurrenceInfo().SetCount(20);
            }
            event->Post();
        }
    });
}

// 400 backups named after the last days but written today: younger than the
// age, so that every tick looks at all of them and deletes none.
void fillBackupFolder(const BenchHost& host) {
    const fs::path folder = host.folder().toStdString() + "BACKUP";
    fs::create_directories(folder);
    for (int back = 1; back <= 400; ++back) {
        const QDate day = host.day.addDays(-back);
        const fs::path file = folder / backupFileName(day);
        std::ofstream(file) << "backup";
        const auto written = std::chrono::sys_seconds(
            std::chrono::seconds(QDateTime(host.day, QTime(1, 0)).toSecsSinceEpoch()));
        fs::last_write_time(file, std::chrono::file_clock::from_sys(written));
    }
}

void BM_AutomaticBackup(benchmark::State& state) {
    BenchHost host;
    fill(*host.store, int(state.range(0)));
    fillBackupFolder(host);
    BackupCommands backup(host);
    backup.apply({"No", "20", "", "7"}); // ticks run by the benchmark alone
    for (auto _ : state)
        backup.AutoBackupTimerTimer();
    const fs::path written = host.folder().toStdString() + "BACKUP/" + backupFileName(host.day);
    state.counters["file_MB"] = double(fs::file_size(written)) / 1e6;
    state.counters["events"] = double(host.store->GetEventCount());
}
BENCHMARK(BM_AutomaticBackup)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

