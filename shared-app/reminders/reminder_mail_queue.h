#pragma once
// The queue of reminder e-mails, TreeListEmail: one row per event, holding
// its ID (the column clnID), in the order queued; the first row is the next
// e-mail to send. EmailVertushka (500 ms, off until an e-mail is queued)
// drains it. IDs are compared as numbers everywhere.
#include "platform/widgets/timer.h"

#include <QObject>
#include <vector>

namespace kelmo {

class TSchedulerEvent;

class ReminderMailQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kPumpMs = 500;

    explicit ReminderMailQueue(QObject* parent = nullptr);

    // The clnID of each row, first to send first.
    const std::vector<int>& rows() const { return rows_; }
    bool empty() const { return rows_.empty(); }
    // Appends the event unless a row holds it already, and enables
    // EmailVertushka, also for an event queued before.
    void queue(int eventId);
    // Removes the event's row, if any: the e-mail of a deleted event is not sent.
    void remove(int eventId);

    Timer* EmailVertushka;

private:
    std::vector<int> rows_;
};

// The queue's key of an event: its ID as a number.
int queueId(const TSchedulerEvent& event);

} // namespace kelmo
