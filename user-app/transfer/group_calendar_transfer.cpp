/*
 * Runs one download at a time and folds requests made meanwhile into a single flag: three calls
 * during a download lead to one more. The end or failure of a connection starts the remembered
 * one.
 */
#include "user-app/transfer/group_calendar_transfer.h"

#include <utility>

namespace kelmo {

GroupCalendarTransfer::GroupCalendarTransfer(QObject* parent) : QObject(parent) {
    ServerSocket2.setAcceptFilter([this](const QHostAddress& peer) {
        const QHostAddress manager = serverAddress();
        // A null address refuses every peer. The conversion matches an IPv4 manager that a
        // dual-stack socket reports in IPv6-mapped form.
        return !manager.isNull() && peer.isEqual(manager, QHostAddress::ConvertV4MappedToIPv4);
    });
    connect(&ClientSocket1, &TransferClient::disconnected, this, [this](bool received) {
        emit downloadEnded(received);
        startRemembered();
    });
    connect(&ClientSocket1, &TransferClient::failed, this, &GroupCalendarTransfer::startRemembered);
}

void GroupCalendarTransfer::setServerAddress(std::function<QHostAddress()> serverAddress) {
    serverAddress_ = std::move(serverAddress);
}

void GroupCalendarTransfer::setPorts(quint16 managerPort, quint16 userPort) {
    managerPort_ = managerPort;
    userPort_ = userPort;
}

bool GroupCalendarTransfer::listen() {
    return ServerSocket2.listen(userPort_);
}

void GroupCalendarTransfer::close() {
    // Cleared before the sockets close, so that a signal from closing finds nothing to start.
    requestRemembered_ = false;
    ClientSocket1.close();
    ServerSocket2.close();
}

void GroupCalendarTransfer::RequestGroupCalendar() {
    if (ClientSocket1.isActive()) {
        requestRemembered_ = true;
        return;
    }
    ClientSocket1.request(serverAddress(), managerPort_);
}

QHostAddress GroupCalendarTransfer::serverAddress() const {
    return serverAddress_ ? serverAddress_() : QHostAddress();
}

void GroupCalendarTransfer::startRemembered() {
    // The flag is cleared first because RequestGroupCalendar may set it again.
    if (std::exchange(requestRemembered_, false)) {
        RequestGroupCalendar();
    }
}

} // namespace kelmo
