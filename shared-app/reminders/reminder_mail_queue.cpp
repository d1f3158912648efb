/*
 * Keeps event IDs in order of arrival without duplicates, and switches the timer on with each
 * request.
 */
#include "shared-app/reminders/reminder_mail_queue.h"

#include "calendar-store/core/event.h"

#include <algorithm>

namespace kelmo {

ReminderMailQueue::ReminderMailQueue(QObject* parent)
    : QObject(parent), EmailVertushka(new Timer(kPumpMs, false, this)) {
}

void ReminderMailQueue::queue(int eventId) {
    if (std::find(rows_.begin(), rows_.end(), eventId) == rows_.end())
        rows_.push_back(eventId);
    EmailVertushka->setEnabled(true);
}

void ReminderMailQueue::remove(int eventId) {
    // An ID without a row changes nothing, and removing the last row leaves the timer's state
    // alone.
    const auto row = std::find(rows_.begin(), rows_.end(), eventId);
    if (row != rows_.end())
        rows_.erase(row);
}

int queueId(const TSchedulerEvent& event) {
    return event.ID().ToInt();
}

} // namespace kelmo
