/*
 * Each dataIn signal of the endpoint appends one entry to a single list, in order of arrival; find
 * and datagrams only read that list.
 */
#pragma once

// Collects what a UDP endpoint receives, for tests.
#include "platform/net/udp_endpoint.h"

#include <vector>

namespace kelmo::test {

struct Received {
    QByteArray datagram;
    QHostAddress sender;
    quint16 senderPort = 0;
};

struct DatagramListener {
    explicit DatagramListener(UdpEndpoint& endpoint) {
        // The lambda holds this and no context object ends the connection, so the listener must
        // stay alive and unmoved while the endpoint can emit.
        QObject::connect(&endpoint, &UdpEndpoint::dataIn,
                         [this](const QByteArray& d, const QHostAddress& a, quint16 p) {
                             received.push_back({d, a, p});
                         });
    }
    const Received* find(const QByteArray& datagram) const {
        for (const Received& r : received) {
            if (r.datagram == datagram) {
                return &r;
            }
        }
        return nullptr;
    }
    QList<QByteArray> datagrams() const {
        QList<QByteArray> all;
        for (const Received& r : received) {
            all.append(r.datagram);
        }
        return all;
    }
    std::vector<Received> received;
};

} // namespace kelmo::test
