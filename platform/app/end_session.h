#pragma once
// The end of the user's session: SIGTERM and SIGHUP (what a Linux desktop
// sends when the user logs off or the machine shuts down) and the session
// manager's end-of-session request. Each is delivered on the window thread as
// the signal endSession; the program ends at once in its handler.
#include <QObject>

class QSocketNotifier;

namespace kelmo {

class EndSessionWatcher : public QObject {
    Q_OBJECT
public:
    // One per process: installs the signal handlers.
    explicit EndSessionWatcher(QObject* parent = nullptr);
    ~EndSessionWatcher() override;

signals:
    void endSession();

private:
    QSocketNotifier* notifier_;
};

// Ends the process with the exit code at once: no handler, window or
// destructor runs any more.
[[noreturn]] void endProcess(int exitCode);

} // namespace kelmo
