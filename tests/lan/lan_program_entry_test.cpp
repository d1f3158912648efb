// The program entry of both programs as real processes: one program of the
// system per computer, where a network namespace counts as a computer, and
// the immediate end at the end of the session.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace {

// A network namespace of its own, kept by a sleeping process, that programs
// are started into: a computer with one adapter that leads nowhere, or a bare
// one with loopback alone.
class NetworkNamespace {
public:
    enum class Adapter { Dummy, None };

    // A failed pipe, unshare, open or adapter setup leaves fd_ at -1 instead of throwing, so check
    // valid() before using the object.
    explicit NetworkNamespace(Adapter adapter = Adapter::Dummy) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        // The child enters the new namespace by itself, so the test process stays in its own; it
        // then sleeps to keep a /proc entry through which the namespace can be opened and
        // inspected.
        holder_ = ::fork();
        if (holder_ == 0) {
            const char ok = ::unshare(CLONE_NEWNET) == 0 ? 1 : 0;
            [[maybe_unused]] auto written = ::write(ready[1], &ok, 1);
            ::pause();
            ::_exit(0);
        }
        char ok = 0;
        // The read blocks until the child reports its unshare. Opening the /proc entry earlier
        // could yield the namespace the child inherited from the test.
        if (::read(ready[0], &ok, 1) == 1 && ok)
            fd_ = ::open(("/proc/" + std::to_string(holder_) + "/ns/net").c_str(),
                         O_RDONLY | O_CLOEXEC);
        ::close(ready[0]);
        ::close(ready[1]);
        // The order matters: ip() enters the namespace through fd_, which must be open by now, and
        // the address and "up" steps need the link that the first step created.
        if (fd_ >= 0 && adapter == Adapter::Dummy &&
            // A bridge without ports stands in where the kernel has no dummy driver.
            !((ip({"link", "add", "kelmo0", "type", "dummy"}) ||
               ip({"link", "add", "kelmo0", "type", "bridge"})) &&
              ip({"addr", "add", "10.213.0.1/24", "dev", "kelmo0"}) &&
              ip({"link", "set", "kelmo0", "up"}))) {
            ::close(fd_);
            // With -1 here valid() answers false and the destructor doesn't close the descriptor a
            // second time; the holder process is still ended there.
            fd_ = -1;
        }
    }
    ~NetworkNamespace() {
        if (fd_ >= 0)
            ::close(fd_);
        // The check keeps the initial -1 away from kill, where it would address every process the
        // test may signal. waitpid then reaps the child so that no zombie remains.
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
            ::waitpid(holder_, nullptr, 0);
        }
    }
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    pid_t holder() const { return holder_; }

private:
    bool ip(const QStringList& arguments) const {
        QProcess process;
        const int fd = fd_;
        // The modifier runs in the child between fork and exec, so only the ip process changes
        // namespace. A failed setns ends as exit code 127, which the check below turns into false.
        process.setChildProcessModifier([fd] {
            if (::setns(fd, CLONE_NEWNET) != 0)
                ::_exit(127);
        });
        process.start("ip", arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    pid_t holder_ = -1;
    int fd_ = -1;
};

// TearDown runs before the members are destroyed, so the programs are gone before their namespaces
// and their folder are.
class ProgramEntryTest : public testing::Test {
protected:
    void SetUp() override {
        // This comes before the asserts because without root the namespaces can't be created, and
        // the test would fail instead of being skipped.
        if (::geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root";
        ASSERT_TRUE(first_.valid());
        ASSERT_TRUE(second_.valid());
    }
    void TearDown() override {
        for (QProcess* p : started_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
            delete p;
        }
    }

    // started_ owns the returned process, so callers must not delete it. All programs of a test
    // share folder_ as working directory, whichever namespace they run in.
    QProcess* start(const char* program, const NetworkNamespace& ns) {
        auto* process = new QProcess;
        started_.push_back(process);
        const int fd = ns.fd();
        process->setChildProcessModifier([fd] {
            if (::setns(fd, CLONE_NEWNET) != 0)
                ::_exit(127);
        });
        process->setWorkingDirectory(folder_.path());
        process->start(program, {});
        process->waitForStarted();
        return process;
    }

    // The instance name shows in the namespace's list of Unix sockets.
    static bool holdsInstanceName(const NetworkNamespace& ns) {
        // Read through the holder's pid, the list shows that namespace's sockets without the test
        // entering it. The kernel prints "@" for the leading null byte of an abstract name, and
        // the newline rules out longer names.
        QFile sockets("/proc/" + QString::number(ns.holder()) + "/net/unix");
        return sockets.open(QIODevice::ReadOnly) &&
               sockets.readAll().contains("@KelmoSchedulerLAN\n");
    }
    static void waitUntilHeld(const NetworkNamespace& ns) {
        QElapsedTimer clock;
        clock.start();
        while (!holdsInstanceName(ns) && clock.elapsed() < 10000)
            QThread::msleep(20);
        ASSERT_TRUE(holdsInstanceName(ns));
    }
    // Ends with a signal and answers how long the program took.
    static qint64 endWith(QProcess* process, int signal) {
        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(process->processId()), signal);
        // A program that ignores the signal makes this give up after 10 s, so the result is about
        // 10000 and fails the callers' limit of 5000.
        process->waitForFinished(10000);
        return clock.elapsed();
    }

    QTemporaryDir folder_;
    NetworkNamespace first_;
    NetworkNamespace second_;
    std::vector<QProcess*> started_;
};

TEST_F(ProgramEntryTest, SecondStartOnTheSameComputerIsRefused) {
    QProcess* user = start(KELMO_USER_BIN, first_);
    waitUntilHeld(first_);

    // Either program is refused while the user program runs, which shows that both compete for one
    // name.
    for (const char* program : {KELMO_MANAGER_BIN, KELMO_USER_BIN}) {
        QProcess* again = start(program, first_);
        ASSERT_TRUE(again->waitForFinished(10000)) << program;
        EXPECT_EQ(again->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(again->exitCode(), 1) << program;
        EXPECT_TRUE(
            again->readAllStandardError().contains("The KelmoScheduler LAN is already loaded!\n"));
    }
    EXPECT_EQ(user->state(), QProcess::Running) << "the running one is unaffected";

    QProcess* elsewhere = start(KELMO_MANAGER_BIN, second_);
    waitUntilHeld(second_);
    // False means the program was still running after 500 ms, so it was not refused as those above
    // were.
    EXPECT_FALSE(elsewhere->waitForFinished(500)) << "another computer runs its own program";
    EXPECT_LT(endWith(elsewhere, SIGTERM), 5000);
    EXPECT_EQ(elsewhere->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(elsewhere->exitCode(), 0);
}

TEST_F(ProgramEntryTest, EndOfSessionEndsAtOnceWithExitCodeZero) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        // Removed in each round, so that the file found below was written by this run and not by
        // the one before.
        QFile::remove(QDir(folder_.path()).filePath("Usr2barV.ini"));
        QProcess* user = start(KELMO_USER_BIN, first_);
        waitUntilHeld(first_);
        EXPECT_LT(endWith(user, signal), 5000);
        EXPECT_EQ(user->exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(user->exitCode(), 0) << signal;
        EXPECT_TRUE(QFile::exists(QDir(folder_.path()).filePath("Usr2barV.ini")))
            << "the component states are stored as at every end";
        // The name is free again: the next start is not refused.
        QThread::msleep(50);
        // The next round relies on this: a name left over would satisfy waitUntilHeld before the
        // new program holds it.
        EXPECT_FALSE(holdsInstanceName(first_));
    }
}

TEST_F(ProgramEntryTest, WithoutANetworkAdapterBothProgramsSaySoAndEndWithExitCodeTwo) {
    const NetworkNamespace bare(NetworkNamespace::Adapter::None);
    ASSERT_TRUE(bare.valid());
    for (const char* program : {KELMO_USER_BIN, KELMO_MANAGER_BIN}) {
        // Each program has ended before the next starts, so exit code 2 can't be confused with the
        // 1 of a refused second start.
        QProcess* process = start(program, bare);
        ASSERT_TRUE(process->waitForFinished(10000)) << program;
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << program;
        EXPECT_EQ(process->exitCode(), 2) << program;
        EXPECT_TRUE(process->readAllStandardError().contains(" Sorry! Network interface not found!\n"))
            << program;
    }
}

} // namespace

#endif
