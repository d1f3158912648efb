#pragma once

#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <memory>
#include <sys/types.h>
#include <vector>

namespace kelmo::lan {

// Why a virtual LAN cannot be built here, or an empty text when it can.
QString unavailableReason();

// A private LAN for multi-host tests. Every bridge lives in a network
// namespace of its own; every host is a network and UTS namespace of its own
// (host name "lanhost<n>"), joined to a segment's bridge by a veth pair whose
// host end is "lan<segment>" with the address 10.214.<segment>.<host + 1>/24.
//
// The namespaces are anonymous: each is held by a child process that dies
// with the test program, so nothing outlives the run and no name can clash
// with a test running beside it. Nothing is created in the namespace the test
// runs in, and nothing has a route to any other network. Throws
// std::runtime_error when a step fails.
class VirtualLan {
public:
    // hosts hosts, all on segment 0.
    explicit VirtualLan(int hosts = 0);
    ~VirtualLan();
    VirtualLan(const VirtualLan&) = delete;
    VirtualLan& operator=(const VirtualLan&) = delete;

    // A further bridge; returns its segment number.
    int addSegment();
    // A further host, on no segment yet; returns its number.
    int addHost();
    // Gives the host an adapter on the segment.
    void join(int host, int segment);

    int hostCount() const { return int(hosts_.size()); }
    QHostAddress address(int host, int segment = 0) const;
    static QString adapterName(int segment = 0);
    static QString hostName(int host);

    // Starts a program inside the host's namespaces, in the given working
    // directory (the test's own when empty). The process is owned by the LAN
    // and killed when it goes, or when the test program dies.
    QProcess* start(int host, const QString& program, const QStringList& arguments,
                    const QString& workingDirectory = {});

    // While alive, the calling thread is inside the host's namespaces: sockets
    // opened and adapters listed meanwhile belong to that host, and keep
    // working there after the scope ends.
    class Inside {
    public:
        Inside(const VirtualLan& lan, int host);
        ~Inside();
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        void leave();

        int ownNet_;
        int ownUts_;
    };

private:
    struct Namespace {
        pid_t holder = -1;
        int net = -1;
        int uts = -1;
    };

    Namespace makeNamespace(const QString& hostName);
    QString run(const Namespace& where, const QStringList& ipArguments);
    void waitUntilForwarding(const Namespace& space, const QString& port, const QString& adapter);
    void release(Namespace& space);
    void tearDown();

    Namespace bridges_;
    int segments_ = 0;
    std::vector<Namespace> hosts_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

} // namespace kelmo::lan
