/*
 * Puts a real manager program under the load of many simulated users on a virtual LAN and measures
 * how it copes. An Office starts the manager on host 0 and one user on each further host, waits
 * until all are registered, lets them change for the planned time and then gives the manager time
 * to catch up. One thread does all of this, so the users and the manager's output advance only
 * while the event loop runs. The result holds delays, lost changes and memory use, or a failure
 * text.
 */
#include "tests/lan/support/office_load.h"

#include "tests/lan/support/virtual_lan.h"
#include "tests/lan/support/virtual_user.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <random>

namespace kelmo::lan {
namespace {

constexpr int kChattyNoticeMs = 400;
constexpr int kRegistrationMs = 60000;

// The resident memory of a process in KiB; 0 when it cannot be read.
qint64 residentKb(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The loop ends at an empty read, not by file size, because files in /proc report a size of 0.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        // From "VmRSS:   5120 kB" this takes 5120.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

class Office {
public:
    // One host more than there are users, since host 0 is the manager's.
    Office(const OfficeLoadPlan& plan, const QString& managerProgram)
        : plan_(plan), lan_(plan.users + 1), random_(plan.seed) {
        clock_.start();
        manager_ = lan_.start(0, managerProgram, {}, managerFolder_.path());
        // What the manager says is read and dropped, so that it never blocks.
        QObject::connect(manager_, &QProcess::readyReadStandardError, manager_,
                         [this] { manager_->readAllStandardError(); });
        for (int host = 1; host <= plan.users; ++host) {
            const QString folder = QString("%1/user%2").arg(usersFolder_.path()).arg(host);
            QDir().mkpath(folder);
            users_.push_back(std::make_unique<VirtualUser>(lan_, host, folder, clock_));
            users_.back()->start();
        }
    }

    OfficeLoadResult run() {
        OfficeLoadResult result;
        const bool everyoneRegistered = test::waitUntil(
            [&] {
                return std::all_of(users_.begin(), users_.end(),
                                   [](const auto& user) { return user->registered(); });
            },
            kRegistrationMs);
        if (!everyoneRegistered || manager_->state() != QProcess::Running) {
            result.failure = "the users were not all registered";
            return result;
        }
        // Memory and publications are first read after registration, so that starting up does not
        // count as an effect of the load.
        result.managerRssStartKb = residentKb(manager_->processId());
        const int publicationsBefore = users_.front()->publications();
        load();
        // Running out of time is no failure here: what is still missing shows in the result as
        // lost changes and users behind.
        test::waitUntil([&] { return settled(); }, int(plan_.settle.count()));
        chatter_.stop();
        if (manager_->state() != QProcess::Running) {
            result.failure = "the manager ended";
            return result;
        }
        result.managerRssEndKb = residentKb(manager_->processId());
        result.publications = users_.front()->publications() - publicationsBefore;
        for (const auto& user : users_) {
            result.delaysMs.insert(result.delaysMs.end(), user->delaysMs().begin(),
                                   user->delaysMs().end());
            result.changes += user->changes();
            // Only the newest published change counts: with 12 changes made and number 10
            // published last, 2 are lost. Earlier ones that were skipped are not.
            result.lost += user->changes() - user->publishedChange();
            result.usersBehind += user->holdsOwnCalendar() ? 0 : 1;
        }
        // percentileMs picks by position and needs the delays in rising order.
        std::sort(result.delaysMs.begin(), result.delaysMs.end());
        return result;
    }

private:
    // Each user changes after its own random pauses, every user at once at
    // every burst, the chatty ones repeating themselves meanwhile.
    void load() {
        QObject::connect(&chatter_, &QTimer::timeout, [this] {
            for (int user = 0; user < plan_.chattyUsers && user < int(users_.size()); ++user)
                users_[size_t(user)]->repeatNotice();
        });
        chatter_.start(kChattyNoticeMs);
        std::vector<qint64> next(users_.size());
        for (qint64& at : next)
            at = clock_.elapsed() + pause();
        const qint64 end = clock_.elapsed() + plan_.load.count();
        qint64 nextBurst = clock_.elapsed() + plan_.burstEvery.count();
        while (clock_.elapsed() < end) {
            // Lets the users and the manager's output be handled between checks, so a change can
            // come some 10 ms after its planned time.
            test::runEvents(10);
            const qint64 now = clock_.elapsed();
            const bool burst = now >= nextBurst;
            if (burst)
                nextBurst += plan_.burstEvery.count();
            for (size_t user = 0; user < users_.size(); ++user) {
                if (!burst && now < next[user])
                    continue;
                // A burst also draws a new pause for each user, replacing the one it was waiting
                // out.
                users_[user]->change(unsigned(random_()));
                next[user] = now + pause();
            }
        }
    }

    qint64 pause() {
        // Both ends are included, and the shortest pause must not exceed the longest.
        std::uniform_int_distribution<qint64> pause(plan_.shortestPause.count(),
                                                    plan_.longestPause.count());
        return pause(random_);
    }

    bool settled() const {
        return std::all_of(users_.begin(), users_.end(), [](const auto& user) {
            return user->publishedChange() == user->changes() && user->holdsOwnCalendar();
        });
    }

    // Members are destroyed from last to first: the timer before the users it calls, the users
    // before the LAN they were given, and the LAN before the folders its programs work in.
    const OfficeLoadPlan plan_;
    QElapsedTimer clock_;
    QTemporaryDir managerFolder_;
    QTemporaryDir usersFolder_;
    VirtualLan lan_;
    QProcess* manager_ = nullptr;
    std::vector<std::unique_ptr<VirtualUser>> users_;
    QTimer chatter_;
    std::mt19937 random_;
};

} // namespace

qint64 OfficeLoadResult::percentileMs(double fraction) const {
    if (delaysMs.empty())
        return 0;
    // Rounds to the nearest position: for 10 delays, 0.5 gives index 5 and 0.95 gives index 9, the
    // largest.
    const auto index = size_t(fraction * double(delaysMs.size() - 1) + 0.5);
    return delaysMs[std::min(index, delaysMs.size() - 1)];
}

OfficeLoadResult runOfficeLoad(const OfficeLoadPlan& plan, const QString& managerProgram) {
    // Building the office is inside the try as well, so an exception during setup also becomes a
    // failure text for the caller.
    try {
        Office office(plan, managerProgram);
        return office.run();
    } catch (const std::exception& error) {
        OfficeLoadResult result;
        result.failure = QString::fromLocal8Bit(error.what());
        return result;
    }
}

} // namespace kelmo::lan
