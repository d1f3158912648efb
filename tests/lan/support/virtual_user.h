#pragma once
// A user program as the manager meets it, for the load benchmark and the
// multi-host tests: on a host of a virtual LAN it announces its name every
// 2 s, serves its calendar "kelmoschLAN2" on port 8767, changes one of its
// events when told and announces "IamIzmen", and downloads the group
// calendar at every publication of the manager to see which of its changes
// stand there. It runs inside the test program, its sockets opened in the
// host's namespaces, so that its times compare with every other user's.
//
// Each changing event's caption carries the number of the change that wrote
// it, so the largest number among the user's events in a group calendar is
// the last change standing there: the manager merges whole files. A weekly
// series with a deleted occurrence goes along unchanged.
#include "platform/net/udp_endpoint.h"
#include "shared-app/transfer/transfer_client.h"
#include "shared-app/transfer/transfer_server.h"
#include "tests/lan/support/virtual_lan.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

namespace kelmo::lan {

class VirtualUser : public QObject {
    Q_OBJECT
public:
    // The events that changes fall on.
    static constexpr int kChangingEvents = 6;

    // The user of the host, working in the folder; times are read from the clock.
    VirtualUser(const VirtualLan& lan, int host, const QString& folder, const QElapsedTimer& clock);

    // Writes the first calendar, opens the sockets on the host and starts
    // announcing the name. Throws std::runtime_error when a socket cannot be had.
    void start();
    // Changes the event of the number given (modulo kChangingEvents), writes
    // the calendar and announces "IamIzmen".
    void change(unsigned which);
    // "IamIzmen" once more without a change, as a program repeating itself.
    void repeatNotice();

    const std::string& name() const { return name_; }
    // A group calendar received names this user.
    bool registered() const { return registered_; }
    int changes() const { return int(sentAt_.size()); }
    // The last change standing in a group calendar received; 0 before any.
    int publishedChange() const { return published_; }
    // For every change seen standing, the time from its "IamIzmen" to the end
    // of the first download of a group calendar that held it.
    const std::vector<qint64>& delaysMs() const { return delaysMs_; }
    // The user's events in the last group calendar received are its own.
    bool holdsOwnCalendar() const;
    // The publications heard from the manager.
    int publications() const { return publications_; }

private:
    void heard(const QByteArray& datagram, const QHostAddress& sender);
    void download();
    void downloadEnded(bool received);
    void examineGroupCalendar();
    void writeCalendar();
    std::vector<std::string> ownCaptions() const;

    const VirtualLan& lan_;
    int host_;
    std::string name_;
    QString folder_;
    const QElapsedTimer& clock_;
    UdpEndpoint endpoint_;
    TransferServer server_{"kelmoschLAN2"};
    TransferClient client_{"kelmoschLAN"};
    QTimer announcement_;
    QHostAddress manager_;
    bool downloadAgain_ = false;
    std::vector<int> eventChanges_ = std::vector<int>(kChangingEvents, 0);
    std::vector<qint64> sentAt_;
    std::vector<qint64> delaysMs_;
    std::vector<std::string> receivedCaptions_;
    int published_ = 0;
    int publications_ = 0;
    bool registered_ = false;
};

} // namespace kelmo::lan
