#pragma once
// A calendar folder of Outlook, reached only through what the exchange needs:
// appointments are listed, found by identity, created and updated. Nothing is
// ever deleted through it.
#include "platform/outlook/appointment.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace kelmo {

class AppointmentFolder {
public:
    virtual ~AppointmentFolder() = default;

    virtual std::vector<Appointment> list() const = 0;
    virtual std::optional<Appointment> find(const QString& entryId) const = 0;
    // Answers the identity the folder gave the new appointment.
    virtual QString create(const Appointment& appointment) = 0;
    // The appointment with the same identity takes these values.
    virtual void update(const Appointment& appointment) = 0;
};

// Outlook is not installed or cannot be reached.
class OutlookNotFound : public std::runtime_error {
public:
    OutlookNotFound() : std::runtime_error("Microsoft Outlook is not found.") {}
};

// The way to the calendar folder of the computer's Outlook.
class OutlookConnection {
public:
    virtual ~OutlookConnection() = default;
    // Throws OutlookNotFound, or whatever the folder's failure is.
    virtual AppointmentFolder& calendarFolder() = 0;
};

// The computer's Outlook. Linux has none: every use throws OutlookNotFound.
OutlookConnection& systemOutlook();

} // namespace kelmo
