#pragma once
// The users of the group calendar as the user programs announce their names.
// A new name registers a user: a resource of the group calendar and a row of
// the rights with "Write" and "Yes", unless a row holds the name ignoring
// case. A computer that announces another name from its address renames its
// user: the events move to the new name, the resources they share with
// others stay. The manager's own name is no user's.
//
// Deleting a user's row takes the user out of the group calendar, once the
// manager said Yes to the question naming what goes: the events that were
// the user's alone go, shared ones stay with the other users. The own row
// cannot be deleted and always keeps "Write": the manager never takes its
// own rights away. A row is the own one when its name is the manager's as
// resource names compare, since that name finds the manager's resource and
// its section in the published calendar.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

namespace kelmo {

class PeerTable;
class RightsModel;
class TSchedulerStorage;

class UserRegistry : public QObject {
    Q_OBJECT
public:
    // Runs the steps inside one update bracket of the group calendar, whose
    // view is refreshed afterwards.
    using CalendarUpdate = std::function<void(const std::function<void()>& steps)>;

    UserRegistry(PeerTable& peers, RightsModel& rights, TSchedulerStorage& calendar,
                 const std::string& ownName, CalendarUpdate update, QObject* parent = nullptr);

    // A user program's name from the address; the peer table has taken it.
    void nameAnnounced(const std::string& name, const QString& address);
    // Registers the user of the name, unless a row holds it ignoring case.
    void registerUser(const std::string& name);
    // Follows a user program that announces a new name from its address.
    void rename(const std::string& oldName, const std::string& newName);
    // The user of the row leaves the group calendar; raises SilentAbort to
    // keep the row.
    void removeUser(int row);
    // The manager chose the rights or the Show of the row.
    void rightsChosen(int row);

signals:
    // A user was registered: the group calendar has a new resource.
    void registered();
    // The group calendar counts as changed: a name other than a rename was
    // taken, or a user is being removed.
    void changed();
    // The users are to receive new rights or a new Show.
    void rightsChanged();

private:
    // The rows of the address under another name go; answers whether there were any.
    bool renameAddress(const std::string& name, const QString& address);

    PeerTable& peers_;
    RightsModel& rights_;
    TSchedulerStorage& calendar_;
    const std::string& ownName_;
    CalendarUpdate update_;
};

} // namespace kelmo
