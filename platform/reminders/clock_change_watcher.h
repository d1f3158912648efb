#pragma once
// Watches for the system clock being set (by the user, or by time
// synchronisation) and tells the reminders engines, which then rebuild their
// lists at once instead of at their next tick.
#include <QObject>

class QSocketNotifier;

namespace kelmo {

class ClockChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit ClockChangeWatcher(QObject* parent = nullptr);
    ~ClockChangeWatcher() override;

    // False where the system offers no notice; the engines still refresh at
    // least every 30 seconds.
    bool watching() const { return fd_ >= 0; }

signals:
    void clockChanged();

private:
    bool arm();
    void onReadable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kelmo
