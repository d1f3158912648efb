/*
 * Builds private networks from Linux namespaces, each kept by a forked holder process, and runs
 * programs or the calling thread inside them. One namespace carries the bridges and each host has
 * its own; the ip tool, started by run() inside the right namespace, wires them together. A
 * segment and a host must both exist before join() can connect them. A failing step throws, and
 * tearDown() ends the started programs before it releases the namespaces.
 */
#include "tests/lan/support/virtual_lan.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmo::lan {
namespace {

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

int openNamespace(pid_t pid, const char* kind) {
    const QByteArray path = QByteArray("/proc/") + QByteArray::number(pid) + "/ns/" + kind;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(QString("cannot open %1").arg(QString::fromLatin1(path)));
    }
    return fd;
}

// The child side of makeNamespace: only system calls between fork and exit.
[[noreturn]] void holdNamespace(pid_t parent, int report, const QByteArray& hostName) {
    // The death signal is requested before the parent is checked: had the parent died earlier, no
    // signal would come, but getppid() would differ and the child would exit. Linux sends it when
    // the forking thread ends, so that thread must live as long as the LAN.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // sethostname runs only once unshare has succeeded; otherwise it would rename the machine
    // itself.
    char ok = getppid() == parent && unshare(CLONE_NEWNET | CLONE_NEWUTS) == 0 &&
              sethostname(hostName.constData(), size_t(hostName.size())) == 0;
    if (write(report, &ok, 1) != 1 || !ok) {
        _exit(1);
    }
    for (;;) {
        pause();
    }
}

} // namespace

QString unavailableReason() {
    if (geteuid() != 0) {
        return "building network namespaces needs root";
    }
    if (QStandardPaths::findExecutable("ip").isEmpty()) {
        return "the ip tool of iproute2 is missing";
    }
    return {};
}

VirtualLan::VirtualLan(int hosts) {
    try {
        bridges_ = makeNamespace("lanbridges");
        if (hosts > 0) {
            addSegment();
        }
        for (int i = 0; i < hosts; ++i) {
            join(addHost(), 0);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the holders made
        // so far are ended here.
        tearDown();
        throw;
    }
}

VirtualLan::~VirtualLan() {
    tearDown();
}

void VirtualLan::tearDown() {
    for (auto& process : processes_) {
        process->kill();
        process->waitForFinished(5000);
    }
    processes_.clear();
    for (Namespace& host : hosts_) {
        release(host);
    }
    hosts_.clear();
    release(bridges_);
}

// The counter grows only after both commands succeed: the first call makes br0 and returns 0.
int VirtualLan::addSegment() {
    const QString bridge = QString("br%1").arg(segments_);
    run(bridges_, {"link", "add", bridge, "type", "bridge"});
    run(bridges_, {"link", "set", bridge, "up"});
    return segments_++;
}

int VirtualLan::addHost() {
    const int host = hostCount();
    hosts_.push_back(makeNamespace(hostName(host)));
    run(hosts_.back(), {"link", "set", "lo", "up"});
    return host;
}

void VirtualLan::join(int host, int segment) {
    const Namespace& space = hosts_.at(size_t(host));
    const QString port = QString("h%1s%2").arg(host).arg(segment);
    const QString adapter = adapterName(segment);
    run(bridges_, {"link", "add", port, "type", "veth", "peer", "name", adapter, "netns",
                   QString::number(space.holder)});
    run(bridges_, {"link", "set", port, "master", QString("br%1").arg(segment), "up"});
    run(space,
        {"addr", "add", address(host, segment).toString() + "/24", "brd", "+", "dev", adapter});
    run(space, {"link", "set", adapter, "up"});
    waitUntilForwarding(space, port, adapter);
}

QHostAddress VirtualLan::address(int host, int segment) const {
    return QHostAddress(QString("10.214.%1.%2").arg(segment).arg(host + 1));
}

QString VirtualLan::adapterName(int segment) {
    return QString("lan%1").arg(segment);
}

QString VirtualLan::hostName(int host) {
    return QString("lanhost%1").arg(host);
}

QProcess* VirtualLan::start(int host, const QString& program, const QStringList& arguments,
                            const QString& workingDirectory) {
    // Copied, because the modifier stays with the process while hosts_ may move its elements when
    // a host is added.
    const Namespace space = hosts_.at(size_t(host));
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(workingDirectory);
    // Runs in the child before the program is executed, so the test itself changes no namespace.
    process->setChildProcessModifier([space] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (setns(space.net, CLONE_NEWNET) != 0 || setns(space.uts, CLONE_NEWUTS) != 0) {
            _exit(127);
        }
    });
    process->start(program, arguments);
    if (!process->waitForStarted(5000)) {
        fail(QString("cannot start %1: %2").arg(program, process->errorString()));
    }
    processes_.push_back(std::move(process));
    return processes_.back().get();
}

// setns moves only the calling thread, hence thread-self rather than self. The descriptors must be
// opened before the switch, as they are the way back.
VirtualLan::Inside::Inside(const VirtualLan& lan, int host)
    : ownNet_(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)),
      ownUts_(::open("/proc/thread-self/ns/uts", O_RDONLY | O_CLOEXEC)) {
    const Namespace& space = lan.hosts_.at(size_t(host));
    if (ownNet_ >= 0 && ownUts_ >= 0 && setns(space.net, CLONE_NEWNET) == 0 &&
        setns(space.uts, CLONE_NEWUTS) == 0) {
        return;
    }
    // Undoes a half-made entry, such as network entered but UTS refused, since no destructor
    // follows a throwing constructor.
    leave();
    fail(QString("cannot enter the namespaces of host %1").arg(host));
}

VirtualLan::Inside::~Inside() {
    leave();
}

void VirtualLan::Inside::leave() {
    // Failing to return would leave the test thread on the virtual LAN, which
    // is harmless to the machine; there is nothing better to do here.
    if (ownNet_ >= 0) {
        (void)setns(ownNet_, CLONE_NEWNET);
        ::close(ownNet_);
    }
    if (ownUts_ >= 0) {
        (void)setns(ownUts_, CLONE_NEWUTS);
        ::close(ownUts_);
    }
}

VirtualLan::Namespace VirtualLan::makeNamespace(const QString& hostName) {
    // Converted before the fork so that the child allocates nothing.
    const QByteArray name = hostName.toLatin1();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        fail("cannot make a pipe");
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        holdNamespace(parent, report[1], name);
    }
    ::close(report[1]);
    // The child reports after unshare; opening its /proc entries earlier would give the test's own
    // namespaces. With the write end closed here, read returns 0 instead of blocking when the
    // child dies silently.
    char ok = 0;
    const bool reported = pid > 0 && read(report[0], &ok, 1) == 1 && ok;
    ::close(report[0]);
    Namespace space;
    space.holder = pid;
    if (!reported) {
        release(space);
        fail("cannot make a network namespace");
    }
    space.net = openNamespace(pid, "net");
    space.uts = openNamespace(pid, "uts");
    return space;
}

QString VirtualLan::run(const Namespace& where, const QStringList& ipArguments) {
    QProcess ip;
    const int net = where.net;
    ip.setChildProcessModifier([net] {
        if (setns(net, CLONE_NEWNET) != 0) {
            _exit(127);
        }
    });
    ip.start("ip", ipArguments);
    if (!ip.waitForFinished(10000) || ip.exitStatus() != QProcess::NormalExit ||
        ip.exitCode() != 0) {
        fail(QString("ip %1 failed: %2")
                 .arg(ipArguments.join(' '), QString::fromLocal8Bit(ip.readAllStandardError())));
    }
    return QString::fromLocal8Bit(ip.readAllStandardOutput());
}

// The kernel enables a bridge port and the carrier of a veth pair a moment
// after "up" returns, later still on a loaded machine; a broadcast sent
// before then is dropped, so a new host waits until both ends forward.
void VirtualLan::waitUntilForwarding(const Namespace& space, const QString& port,
                                     const QString& adapter) {
    QElapsedTimer clock;
    clock.start();
    while (!run(bridges_, {"-d", "-o", "link", "show", "dev", port}).contains("state forwarding") ||
           !run(space, {"-o", "link", "show", "dev", adapter}).contains("state UP")) {
        if (clock.elapsed() > 10000) {
            fail(QString("%1 does not forward").arg(port));
        }
        QThread::msleep(10);
    }
}

void VirtualLan::release(Namespace& space) {
    if (space.net >= 0) {
        ::close(space.net);
    }
    if (space.uts >= 0) {
        ::close(space.uts);
    }
    // The check matters: kill with -1 would signal every process root may reach. waitpid then
    // removes the zombie.
    if (space.holder > 0) {
        kill(space.holder, SIGKILL);
        waitpid(space.holder, nullptr, 0);
    }
    // Back to -1 throughout, so a second release does nothing.
    space = {};
}

} // namespace kelmo::lan
