// The store's reminders engine, made and handed out with its full type here.
#include "calendar-store/core/storage.h"
#include "calendar-store/reminders/reminders.h"

namespace kelmo {

std::unique_ptr<ISchedulerStorageReminders> TCustomSchedulerStorage::CreateReminders() {
    return std::make_unique<TSchedulerReminders>(this);
}

TSchedulerReminders& TCustomSchedulerStorage::Reminders() {
    return static_cast<TSchedulerReminders&>(*reminders_);
}

const TSchedulerReminders& TCustomSchedulerStorage::Reminders() const {
    return static_cast<const TSchedulerReminders&>(*reminders_);
}

} // namespace kelmo
