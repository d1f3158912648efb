// An Outlook calendar folder in memory, for tests of the exchange: what the
// exchange creates and updates is kept by identity; the test can delete an
// appointment as a user of Outlook would, or take Outlook away.
#pragma once

#include "platform/outlook/appointment_folder.h"

#include <map>

namespace kelmo::test {

class MemoryOutlook : public OutlookConnection, public AppointmentFolder {
public:
    bool missing = false;
    int creates = 0;
    int updates = 0;

    AppointmentFolder& calendarFolder() override {
        if (missing)
            throw OutlookNotFound();
        return *this;
    }
    std::vector<Appointment> list() const override {
        std::vector<Appointment> all;
        for (const auto& [id, appointment] : items_)
            all.push_back(appointment);
        return all;
    }
    std::optional<Appointment> find(const QString& entryId) const override {
        const auto found = items_.find(entryId);
        return found == items_.end() ? std::nullopt : std::optional<Appointment>(found->second);
    }
    QString create(const Appointment& appointment) override {
        ++creates;
        return insert(appointment);
    }
    void update(const Appointment& appointment) override {
        ++updates;
        items_.at(appointment.entryId) = appointment;
    }

    // As the user does in Outlook.
    QString add(const Appointment& appointment) { return insert(appointment); }
    void remove(const QString& entryId) { items_.erase(entryId); }
    Appointment& at(const QString& entryId) { return items_.at(entryId); }
    int count() const { return static_cast<int>(items_.size()); }

private:
    QString insert(const Appointment& appointment) {
        const QString id = QString("0000000000000000%1").arg(++lastId_, 8, 10, QChar('0'));
        items_[id] = appointment;
        items_[id].entryId = id;
        return id;
    }

    std::map<QString, Appointment> items_;
    int lastId_ = 0;
};

} // namespace kelmo::test
