#pragma once
// The published group calendar: ".\kelmoschLAN" replaced whole by the
// calendar stream and its sections with every user's Rt and SW, and
// ServerSocket1 serving it to the programs of the peer list.
#include "manager-app/exchange/exchange_host.h"

#include <QObject>
#include <functional>

namespace kelmo {

class TransferServer;

class GroupCalendarPublication : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPublishedCalendar = "kelmoschLAN";

    // stepRuns is told true when a read or write step of ServerSocket1
    // starts and false when it ends.
    GroupCalendarPublication(ManagerExchangeHost& host, std::function<void(bool)> stepRuns,
                             QObject* parent = nullptr);

    // Listens for downloads on the address; false when the port cannot be had.
    bool Serve(quint16 port, const QHostAddress& address);
    // Stops listening and drops every download.
    void StopServing();

    // Writes the group calendar as ".\kelmoschLAN"; a download in progress
    // goes on sending the version it started with. Throws when the file
    // cannot be written, which then stays as it was.
    void WriteGroupCalendar();

    TransferServer* ServerSocket1;

private:
    ManagerExchangeHost& host_;
};

} // namespace kelmo
