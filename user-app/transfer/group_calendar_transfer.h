#pragma once
// The user program's two transfer sockets: ClientSocket1 downloads the group
// calendar ".\kelmoschLAN" from the serving manager, ServerSocket2 serves the
// user's own calendar ".\kelmoschLAN2" to that manager and to no one else.
// The main window owns one, tells it where the manager is, and loads the
// calendar when a download has ended.
#include "shared-app/transfer/transfer_client.h"
#include "shared-app/transfer/transfer_ports.h"
#include "shared-app/transfer/transfer_server.h"

#include <QHostAddress>
#include <QObject>
#include <functional>

namespace kelmo {

class GroupCalendarTransfer : public QObject {
    Q_OBJECT

public:
    explicit GroupCalendarTransfer(QObject* parent = nullptr);

    // The serving manager's address (ServerAddress), asked at every download
    // and every connection to ServerSocket2; a null address while no manager
    // serves.
    void setServerAddress(std::function<QHostAddress()> serverAddress);
    // The manager's port that downloads go to, and ServerSocket2's port.
    void setPorts(quint16 managerPort, quint16 userPort);

    // Activates ServerSocket2; false when its port cannot be had.
    bool listen();
    // Closes both sockets and forgets a download asked for meanwhile.
    void close();

    // Downloads the group calendar from the serving manager. While a
    // download runs, the request is remembered and a new download starts
    // when that one has ended.
    void RequestGroupCalendar();

    TransferClient ClientSocket1{"kelmoschLAN"};
    TransferServer ServerSocket2{"kelmoschLAN2"};

signals:
    // A download connection ended (its record already released); received
    // tells whether it brought a whole new ".\kelmoschLAN". Not sent for a
    // connection that could not be made.
    void downloadEnded(bool received);

private:
    QHostAddress serverAddress() const;
    void startRemembered();

    std::function<QHostAddress()> serverAddress_;
    quint16 managerPort_ = kManagerPort;
    quint16 userPort_ = kUserPort;
    bool requestRemembered_ = false;
};

} // namespace kelmo
