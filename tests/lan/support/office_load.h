#pragma once
// An office under load, for the load benchmark and the multi-host test: the
// real KelmoManager on host 0 of a virtual LAN and virtual users on the hosts
// after it. Once every user is registered, each changes one of its events
// after a random pause, and now and then all of them change at once; some
// users may besides repeat "IamIzmen" every 400 ms. After the load the office
// is given time to settle, and every user tells what it saw.
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <vector>

namespace kelmo::lan {

struct OfficeLoadPlan {
    int users = 20;
    std::chrono::milliseconds load{180000};
    // The pause between two changes of one user, drawn evenly between these.
    std::chrono::milliseconds shortestPause{4000};
    std::chrono::milliseconds longestPause{12000};
    // Every user changes at once this often.
    std::chrono::milliseconds burstEvery{30000};
    // The first users repeat "IamIzmen" every 400 ms from the start of the
    // load until the end of the settling.
    int chattyUsers = 0;
    // How long the last changes may take to stand in the group calendar.
    std::chrono::milliseconds settle{30000};
    unsigned seed = 1;
};

struct OfficeLoadResult {
    // Why the office could not be run; empty when it ran.
    QString failure;
    // From each change's "IamIzmen" to the first group calendar that held it,
    // as its user received it; sorted.
    std::vector<qint64> delaysMs;
    int changes = 0;
    // Changes that never stood in a group calendar a user received.
    int lost = 0;
    // Users whose events in the last group calendar they received are not
    // their own last version.
    int usersBehind = 0;
    // Publications heard by the first user during the load and the settling.
    int publications = 0;
    // The manager's resident memory once every user was registered, and at the end.
    qint64 managerRssStartKb = 0;
    qint64 managerRssEndKb = 0;

    // The delay below which the fraction of the delays lies; 0 without any.
    qint64 percentileMs(double fraction) const;
};

// Runs the office; the manager is the program given, started in a folder of
// its own. Needs root (see unavailableReason()).
OfficeLoadResult runOfficeLoad(const OfficeLoadPlan& plan, const QString& managerProgram);

} // namespace kelmo::lan
