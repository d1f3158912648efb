#pragma once
// The real endpoint UDPPort1: port 8769 on the chosen adapter's address,
// broadcasting to 255.255.255.255.
#include "platform/net/udp_endpoint.h"
#include "shared-app/presence/datagram_port.h"

namespace kelmo {

class UdpDatagramPort : public DatagramPort {
public:
    UdpDatagramPort();

    void setReceiver(Receiver receiver) override;
    bool open(const QHostAddress& adapter) override;
    void close() override { UDPPort1.close(); }
    bool send(const QByteArray& datagram) override { return UDPPort1.send(datagram); }
    QString errorString() const override { return UDPPort1.errorString(); }

private:
    UdpEndpoint UDPPort1;
    Receiver receiver_;
};

} // namespace kelmo
