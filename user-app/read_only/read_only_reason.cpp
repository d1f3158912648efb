#include "user-app/read_only/read_only_reason.h"

namespace kelmo {

QString readOnlyText(ReadOnlyCause cause) {
    switch (cause) {
    case ReadOnlyCause::ManagerOffline:
        return "The KelmoManager is offline: calendars are read-only until it is back.";
    case ReadOnlyCause::RightRead:
        return "Your calendar is read-only: the KelmoManager gave you the right Read.";
    case ReadOnlyCause::ManagerCorrecting:
        return "The KelmoManager is correcting the Calendar, please wait...";
    case ReadOnlyCause::None:
        break;
    }
    return {};
}

void ReadOnlyReason::managerFound() {
    update(false, rightRead_, false);
}

void ReadOnlyReason::managerLost() {
    update(true, rightRead_, false);
}

void ReadOnlyReason::correctionBegan() {
    update(offline_, rightRead_, true);
}

void ReadOnlyReason::ownRightApplied(bool writable) {
    update(offline_, !writable, false);
}

// Offline comes first: nothing changes until the manager is back, and the
// right known meanwhile is the last one received, which the manager may have
// changed since. The right Read comes before a correction: it outlasts the
// correction, whose "please wait" would promise a change that the right does
// not allow.
ReadOnlyCause ReadOnlyReason::cause() const {
    if (offline_)
        return ReadOnlyCause::ManagerOffline;
    if (rightRead_)
        return ReadOnlyCause::RightRead;
    if (correcting_)
        return ReadOnlyCause::ManagerCorrecting;
    return ReadOnlyCause::None;
}

void ReadOnlyReason::update(bool offline, bool rightRead, bool correcting) {
    const ReadOnlyCause before = cause();
    offline_ = offline;
    rightRead_ = rightRead;
    correcting_ = correcting;
    if (cause() != before)
        emit changed(cause());
}

} // namespace kelmo
