#pragma once
// What the fetch of changed user calendars needs from the manager: the marks
// of the peer list, the edit guard, the users' rights, the group calendar and
// the publication that ends a fetch cycle.
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace kelmo {

class TSchedulerStorage;

// A user whose calendar is fetched: the announced name of its peer row and
// the address the file is fetched from.
struct ChangedUser {
    std::string name;
    QString address;
};

class FetchHost {
public:
    virtual ~FetchHost() = default;

    // Marks every peer row of the address as changed; false when no row has it.
    virtual bool MarkChanged(const QString& address) = 0;
    // The first changed user from the top of the peer list, its mark cleared;
    // none when no row is marked.
    virtual std::optional<ChangedUser> TakeChangedUser() = 0;
    // An event of the group calendar is being edited (EventEditing).
    virtual bool GroupCalendarEditing() const = 0;
    // The Rights of the user's row in the resources table; none without a row.
    virtual std::optional<std::string> RightsOf(const std::string& user) const = 0;
    // Runs the steps on the group calendar and shows the result; the group
    // calendar is modified then.
    virtual void ChangeGroupCalendar(const std::function<void(TSchedulerStorage&)>& steps) = 0;
    // The fetch cycle ended: the group calendar is published at once,
    // announced as a merge of users' changes.
    virtual void FetchCycleEnded() = 0;
    // A note on the status bar and in the log.
    virtual void Note(const QString& text) = 0;
};

} // namespace kelmo
