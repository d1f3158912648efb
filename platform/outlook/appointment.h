#pragma once
// An appointment of an Outlook calendar folder as the exchange reads and
// writes it. A recurring appointment carries its series as the engine's
// pattern record and its changed and deleted occurrences as exceptions.
#include <QString>
#include <string>
#include <vector>

namespace kelmo {

struct AppointmentException {
    double originalStart = 0; // the start of the occurrence it stands for
    bool deleted = false;
    QString subject;
    QString location;
    QString body;
    double start = 0;
    double finish = 0;
};

struct Appointment {
    QString entryId; // the folder's identity of the appointment
    QString subject;
    QString location;
    QString body;
    double start = 0; // local date-times, days since 1899-12-30
    double finish = 0;
    bool allDay = false;
    int busyStatus = 2; // 0 free, 1 tentative, 2 busy, 3 out of office
    bool reminderSet = false;
    int reminderMinutesBeforeStart = 0;
    std::string recurrence; // empty for a single appointment
    std::vector<AppointmentException> exceptions;

    bool isRecurring() const { return !recurrence.empty(); }
};

} // namespace kelmo
