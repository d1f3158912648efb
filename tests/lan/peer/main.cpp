// kelmo_lan_peer: a stand-in for another computer in multi-host tests. It
// broadcasts given datagrams on a schedule, floods the network with one
// datagram or with ever new names, prints what it hears, and serves one file
// over TCP the way the programs answer a file request.
//
// Output lines: "ready", "heard <address> <percent-encoded datagram>",
// "request <hex of the request header>", "served <bytes>",
// "flood ended <datagrams sent>". With a rate, the answer trickles out at that
// many bytes a second, as from a slow peer.
#include "platform/net/network_info.h"
#include "platform/net/tcp_connection.h"
#include "platform/net/tcp_server.h"
#include "platform/net/udp_endpoint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using namespace kelmo;

// Flushes after each line, because stdout into a pipe is buffered in blocks and a test waiting for
// "ready" would not see it in time.
void say(const QByteArray& line) {
    std::fputs((line + "\n").constData(), stdout);
    std::fflush(stdout);
}

QByteArray int32(qint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Command 2 ("the named file follows"), handle -1, size, offset 0, name.
QByteArray answerHeader(qint64 size, const QByteArray& name) {
    // The size travels in 32 bits, so the header can describe files below 2 GiB.
    QByteArray header = int32(2) + int32(-1) + int32(qint32(size)) + int32(0);
    // The length byte counts the name and its closing zero. A name of 254 bytes gives 255, the
    // most one byte can hold; from 255 bytes on the length is 0 and no name follows.
    if (name.size() >= 255) {
        return header + char(0);
    }
    return header + char(name.size() + 1) + name + char(0);
}

// Answers one request on one connection: waits for a whole request header,
// then sends the answer whenever the connection takes more, and with a rate
// no more than the bytes allowed so far.
struct FileAnswer {
    QByteArray request;
    QByteArray answer;
    // Counts bytes of the whole answer, header included, and marks where the next send resumes.
    qint64 sent = 0;
    bool requested = false;
    // The limit on sent. The maximum means no limit; with a rate it starts at 0 and grows with
    // each timer tick.
    qint64 allowed = std::numeric_limits<qint64>::max();
};

constexpr int kTrickleMs = 100;

// Each accepted connection gets its own state, so several clients can fetch the same answer at
// their own pace. Three events drive the sending: the request becoming complete, the connection
// taking more, and, with a rate, the timer.
void serve(TcpServer& server, const QByteArray& answer, qint64 bytesPerSecond) {
    QObject::connect(&server, &TcpServer::accepted, [=](TcpConnection* connection) {
        // Reading the data back with any_cast copies what it holds. Holding a shared pointer makes
        // every copy lead to the same state, so progress made in one callback is seen by the
        // others.
        connection->data() = std::make_shared<FileAnswer>(FileAnswer{{}, answer});
        auto state = [](TcpConnection* c) {
            return std::any_cast<std::shared_ptr<FileAnswer>>(c->data());
        };
        auto sendMore = [state](TcpConnection* c) {
            const auto s = state(c);
            // Does nothing before the request is complete, so an early writeReady is harmless.
            // Afterwards it sends until the answer or the allowance is used up, or the connection
            // refuses more.
            while (s->requested && s->sent < std::min<qint64>(s->answer.size(), s->allowed)) {
                // Sends at most 7168 bytes at a time and never beyond the allowance: with 10000
                // bytes allowed, the first piece asks for 7168 and the next, if that was taken
                // whole, for 2832.
                const qint64 n =
                    c->send(s->answer.mid(s->sent, std::min<qint64>(7168, s->allowed - s->sent)));
                // Nothing is counted as sent here, so the next writeReady or timer tick tries
                // again from the same place.
                if (n < 0) {
                    return;
                }
                s->sent += n;
                if (s->sent == s->answer.size()) {
                    say("served " + QByteArray::number(s->sent));
                }
            }
        };
        // Without the option the rate converts to 0, which leaves the allowance at its maximum and
        // starts no timer.
        if (bytesPerSecond > 0) {
            state(connection)->allowed = 0;
            // The timer belongs to the connection and is deleted with it, so no tick can reach a
            // connection that is gone.
            auto* trickle = new QTimer(connection);
            QObject::connect(trickle, &QTimer::timeout, connection, [=] {
                const auto s = state(connection);
                if (s->requested) {
                    // A rate of 50000 adds 5000 bytes each tick. The division drops fractions, so
                    // the rate must be at least 10 to add anything. Allowance not yet used carries
                    // over to later ticks.
                    s->allowed += bytesPerSecond * kTrickleMs / 1000;
                    sendMore(connection);
                }
            });
            trickle->start(kTrickleMs);
        }
        QObject::connect(connection, &TcpConnection::readReady,
                         [state, sendMore](TcpConnection* c) {
                             const auto s = state(c);
                             s->request += c->receiveAll();
                             // A header is 16 bytes of numbers, a length byte at index 16 and as
                             // many bytes as that says: 17 + 12 = 29 for an 11-letter name. The
                             // size is tested before the length byte is read, and quint8 keeps
                             // lengths above 127 from turning negative. Once a request is taken,
                             // later bytes are ignored.
                             if (s->requested || s->request.size() < 17 ||
                                 s->request.size() < 17 + quint8(s->request[16])) {
                                 return;
                             }
                             // Must be set before sendMore, which sends nothing without it.
                             s->requested = true;
                             say("request " + s->request.toHex());
                             sendMore(c);
                         });
        QObject::connect(connection, &TcpConnection::writeReady, sendMore);
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOptions({
        {"adapter", "Adapter to use (default: the first).", "name"},
        {"port", "UDP port (default 8769).", "port", "8769"},
        {"send", "A datagram to broadcast each round (repeatable, in order).", "text"},
        {"every", "Milliseconds between rounds (default 2000).", "ms", "2000"},
        {"rounds", "Number of rounds; 0 for no end (default).", "n", "0"},
        {"listen", "Print every datagram heard."},
        {"serve", "Serve --file on this TCP port.", "port"},
        {"file", "The file to serve.", "path"},
        {"name", "The name in the answer header (default: the file's name).", "name"},
        {"header-hex", "Answer with these header bytes instead.", "hex"},
        {"rate", "Send the answer at this many bytes a second.", "bytes"},
        {"quit-after", "End after this many milliseconds.", "ms"},
        {"to", "Send to this address instead of broadcasting.", "address"},
        {"flood", "Flood with this datagram.", "text"},
        {"numbered", "Append a running number to each flood datagram: new names."},
        {"flood-rate", "Flood datagrams a second (default 10000).", "n", "10000"},
        {"flood-ms", "Milliseconds the flood lasts (default 2000).", "ms", "2000"},
    });
    options.process(app);

    NetworkAdapter adapter;
    // Takes the first adapter, or the first with the given name. If none fits, adapter keeps its
    // default, which the test for index 0 below reports.
    for (const NetworkAdapter& candidate : networkAdapters()) {
        if (!options.isSet("adapter") || candidate.name == options.value("adapter")) {
            adapter = candidate;
            break;
        }
    }
    if (adapter.index == 0) {
        say("error no such adapter");
        return 2;
    }

    UdpEndpoint endpoint;
    endpoint.setLocalHost(adapter.address);
    endpoint.setLocalPort(quint16(options.value("port").toUInt()));
    // Sending and listening use the same port number, so programs started with the same --port
    // hear each other.
    endpoint.setRemotePort(endpoint.localPort());
    if (options.isSet("to")) {
        endpoint.setRemoteHost(QHostAddress(options.value("to")));
    }
    if (!endpoint.open()) {
        say("error " + endpoint.errorString().toUtf8());
        return 2;
    }
    if (options.isSet("listen")) {
        QObject::connect(&endpoint, &UdpEndpoint::dataIn,
                         [](const QByteArray& datagram, const QHostAddress& sender) {
                             say("heard " + sender.toString().toLatin1() + " " +
                                 datagram.toPercentEncoding());
                         });
    }

    const QStringList datagrams = options.values("send");
    const int rounds = options.value("rounds").toInt();
    int roundsDone = 0;
    QTimer broadcast;
    auto sendRound = [&] {
        for (const QString& datagram : datagrams) {
            endpoint.send(datagram.toLatin1());
        }
        // The count is already 1 at the first comparison, so a value of 0 is not met and the
        // rounds go on.
        if (++roundsDone == rounds) {
            broadcast.stop();
        }
    };
    QObject::connect(&broadcast, &QTimer::timeout, sendRound);

    TcpServer server;
    if (options.isSet("serve")) {
        QFile file(options.value("file"));
        if (!file.open(QIODevice::ReadOnly)) {
            say("error cannot read " + file.fileName().toUtf8());
            return 2;
        }
        // The file is read once, at the start; changes made to it later do not reach the clients.
        const QByteArray content = file.readAll();
        const QByteArray name = options.isSet("name") ? options.value("name").toLatin1()
                                                      : QFileInfo(file).fileName().toLatin1();
        // Given header bytes replace the whole header, so a test can send one that does not fit
        // the content.
        const QByteArray header = options.isSet("header-hex")
                                      ? QByteArray::fromHex(options.value("header-hex").toLatin1())
                                      : answerHeader(content.size(), name);
        // Listening comes before "ready", so whoever waits for that line can connect at once.
        if (!server.listen(quint16(options.value("serve").toUInt()), adapter.address)) {
            say("error " + server.errorString().toUtf8());
            return 2;
        }
        serve(server, header + content, options.value("rate").toLongLong());
    }
    if (options.isSet("quit-after")) {
        QTimer::singleShot(options.value("quit-after").toInt(), &app, &QCoreApplication::quit);
    }

    // The flood goes in rounds 10 ms apart, each of a hundredth of the rate.
    QTimer flood;
    // A coarse timer may be off by some percent, which matters at intervals of 10 ms.
    flood.setTimerType(Qt::PreciseTimer);
    const QByteArray floodText = options.value("flood").toLatin1();
    // The defaults give 100 datagrams in each of 200 rounds, 20000 in all. A rate below 100 still
    // sends one per round, which is about 100 a second.
    const int perRound = std::max(1, options.value("flood-rate").toInt() / 100);
    const int floodRounds = std::max(1, options.value("flood-ms").toInt() / 10);
    int floodRound = 0;
    qint64 flooded = 0;
    QObject::connect(&flood, &QTimer::timeout, [&] {
        // The running number carries on from round to round, so no numbered datagram repeats an
        // earlier one.
        for (int i = 0; i < perRound; ++i, ++flooded) {
            endpoint.send(options.isSet("numbered") ? floodText + QByteArray::number(flooded)
                                                    : floodText);
        }
        if (++floodRound == floodRounds) {
            flood.stop();
            say("flood ended " + QByteArray::number(flooded));
        }
    });

    say("ready");
    if (options.isSet("flood")) {
        flood.start(10);
    }
    if (!datagrams.isEmpty()) {
        // The timer starts before the first round, which runs as soon as the event loop does
        // instead of one interval later. With --rounds 1 that first round is also the last, and
        // its stop must find the timer already running.
        broadcast.start(options.value("every").toInt());
        QTimer::singleShot(0, &app, sendRound);
    }
    return app.exec();
}
