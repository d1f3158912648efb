#pragma once
// The programs' timer: enabling a timer that already runs keeps it running on
// its old schedule (it is not restarted); a new interval restarts a running
// timer with that interval; an interval of 0 never fires.
#include <QObject>
#include <QTimer>

namespace kelmo {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(int intervalMs = 1000, bool enabled = true, QObject* parent = nullptr);

    int interval() const { return interval_; }
    void setInterval(int intervalMs);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool running() const { return timer_.isActive(); }
    // Until the next tick; -1 while not running.
    int remainingMs() const { return timer_.remainingTime(); }

signals:
    void timeout();

private:
    void update();

    QTimer timer_;
    int interval_;
    bool enabled_;
};

} // namespace kelmo
