// The real KelmoManager against twenty virtual users on a virtual LAN, for
// three minutes: each user changes one of its events every 4 to 12 s, and
// all of them at once every 30 s. Reported as counters: the time from a
// change's "IamIzmen" to the end of its user's first download of a group
// calendar holding it (median, p90, max, in seconds), the changes made and
// lost, the users not holding their last version after 30 s of settling,
// the publications heard, and the manager's resident memory once every user
// is registered and at the end. The second run has one user besides repeat
// "IamIzmen" every 400 ms from start to end.
//
// Needs root for the namespaces; run it inside scripts/in-netns.sh. The
// manager measured is the one built here, or the program named by the
// environment variable KELMO_BENCH_MANAGER (an older build, for the figures
// before a change).
#include "tests/lan/support/office_load.h"
#include "tests/lan/support/virtual_lan.h"

#include <benchmark/benchmark.h>

namespace {

using kelmo::lan::OfficeLoadPlan;
using kelmo::lan::OfficeLoadResult;

QString managerProgram() {
    const QString chosen = qEnvironmentVariable("KELMO_BENCH_MANAGER");
    return chosen.isEmpty() ? QString(KELMO_MANAGER_BIN) : chosen;
}

void BM_ManagerUnderLoad(benchmark::State& state) {
    const QString why = kelmo::lan::unavailableReason();
    if (!why.isEmpty()) {
        state.SkipWithError(qPrintable(why));
        return;
    }
    OfficeLoadPlan plan;
    plan.users = int(state.range(0));
    plan.load = std::chrono::seconds(state.range(1));
    plan.chattyUsers = int(state.range(2));
    OfficeLoadResult result;
    for (auto _ : state)
        result = kelmo::lan::runOfficeLoad(plan, managerProgram());
    if (!result.failure.isEmpty()) {
        state.SkipWithError(qPrintable(result.failure));
        return;
    }
    const auto seconds = [](qint64 ms) { return double(ms) / 1000; };
    state.counters["median_s"] = seconds(result.percentileMs(0.5));
    state.counters["p90_s"] = seconds(result.percentileMs(0.9));
    state.counters["max_s"] = seconds(result.delaysMs.empty() ? 0 : result.delaysMs.back());
    state.counters["changes"] = result.changes;
    state.counters["lost"] = result.lost;
    state.counters["users_behind"] = result.usersBehind;
    state.counters["publications"] = result.publications;
    state.counters["rss_start_MiB"] = double(result.managerRssStartKb) / 1024;
    state.counters["rss_end_MiB"] = double(result.managerRssEndKb) / 1024;
}
BENCHMARK(BM_ManagerUnderLoad)
    ->ArgNames({"users", "seconds", "chatty"})
    ->Args({20, 180, 0})
    ->Args({20, 180, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
