/*
 * Turns termination signals and the session manager's commit request into one Qt signal.
 * onSignal() writes a byte into a socket pair, the notifier wakes the event loop, and its slot
 * empties the pair before emitting. The pair is shared by the whole process, so only one watcher
 * may exist at a time.
 */
#include "platform/app/end_session.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelmo {
namespace {

// A signal handler may only write to a descriptor; the window thread reads
// the other end.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[0], &byte, 1);
}

} // namespace

EndSessionWatcher::EndSessionWatcher(QObject* parent) : QObject(parent) {
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe);
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        // Takes all waiting bytes, so two signals close together can give one endSession; the
        // non-blocking read fails once the pair is empty.
        while (::read(signalPipe[1], &byte, 1) > 0) {
        }
        emit endSession();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit endSession(); });
    }
}

EndSessionWatcher::~EndSessionWatcher() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    // Deleted while its descriptor is still open, so it never watches a closed one.
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void endProcess(int exitCode) {
    // _exit() does not flush stdio buffers, so pending output is written first.
    std::fflush(nullptr);
    ::_exit(exitCode);
}

} // namespace kelmo
