#pragma once
// What the publication of the group calendar needs from the manager: the
// group calendar with its view's resources per page, the rows of the
// resources table, the peers that may download it, and the broadcast.
#include "manager-app/resources/resources_table.h"

#include <QHostAddress>
#include <string>
#include <vector>

namespace kelmo {

class TSchedulerStorage;

class PublicationHost {
public:
    virtual ~PublicationHost() = default;

    virtual const TSchedulerStorage& GroupCalendar() const = 0;
    virtual int ResourcesPerPage() const = 0;
    // Every row of the resources table, in order.
    virtual std::vector<ResourceRow> ResourceRows() const = 0;
    // A program of the peer list has the address.
    virtual bool IsKnownPeer(const QHostAddress& peer) const = 0;
    // Broadcasts a datagram; false when it could not be sent.
    virtual bool Broadcast(const std::string& datagram) = 0;
    // A note in the status bar; an empty text clears it.
    virtual void ShowNote(const QString& text) = 0;
};

} // namespace kelmo
