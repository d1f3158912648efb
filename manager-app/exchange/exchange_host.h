#pragma once
// What the manager's exchange with the user programs needs from the manager:
// the serving choice, the marks of the peer list, the users' rights, the
// group calendar with its view and resources table, the peers that may
// download it, the broadcast and the status bar.
#include "manager-app/resources/rights_model.h"

#include <QHostAddress>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class TSchedulerStorage;

// A user whose calendar is fetched: the announced name of its peer row and
// the address the file is fetched from.
struct ChangedUser {
    std::string name;
    QString address;

    bool operator==(const ChangedUser&) const = default;
};

class ManagerExchangeHost {
public:
    virtual ~ManagerExchangeHost() = default;

    // The serving choice is "Online": the manager's own changes go out.
    virtual bool Serving() const = 0;

    // Marks every peer row of the address as changed ("X") and answers their
    // users; none when no row has the address.
    virtual std::vector<ChangedUser> MarkChanged(const QString& address) = 0;
    // Clears the mark of the user's row; false when the row is gone.
    virtual bool TakeChangedUser(const ChangedUser& user) = 0;
    // The Rights of the user's row in the resources table; none without a row.
    virtual std::optional<std::string> RightsOf(const std::string& user) const = 0;
    // Runs the steps on the group calendar and shows the result; the group
    // calendar is modified then.
    virtual void ChangeGroupCalendar(const std::function<void(TSchedulerStorage&)>& steps) = 0;

    virtual const TSchedulerStorage& GroupCalendar() const = 0;
    virtual int ResourcesPerPage() const = 0;
    // Every row of the resources table, in order.
    virtual std::vector<ResourceRow> ResourceRows() const = 0;
    // A program of the peer list has the address.
    virtual bool IsKnownPeer(const QHostAddress& peer) const = 0;
    // Broadcasts a datagram; false when it could not be sent.
    virtual bool Broadcast(const std::string& datagram) = 0;

    // A note on the server's status panel and in the log.
    virtual void Note(const QString& text) = 0;
    // A note in the status bar's note panel; an empty text clears it.
    virtual void ShowNote(const QString& text) = 0;
};

} // namespace kelmo
