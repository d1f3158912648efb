// One 20 MB calendar download over loopback, beside a plain copy of the same
// bytes from a file through a socket into a file. Both put the sending side
// in a thread of its own, as another computer would be.
#include "user-app/transfer/transfer_client.h"
#include "user-app/transfer/transfer_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kCalendarSize = 20'000'000;

struct Folders {
    Folders() {
        QByteArray bytes(kCalendarSize, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i) {
            bytes[i] = char(i * 7 + i / 251);
        }
        QFile file(manager.filePath("kelmoschLAN"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the calendar");
        }
    }
    QTemporaryDir manager;
    QTemporaryDir user;
};

void BM_TransferDownload(benchmark::State& state) {
    Folders folders;
    // The manager's server runs an event loop in its own thread.
    std::promise<quint16> port;
    QEventLoop* managerLoop = nullptr;
    std::unique_ptr<QThread> manager(QThread::create([&] {
        kelmo::TransferServer server("kelmoschLAN");
        server.setFolder(folders.manager.path());
        server.listen(0, QHostAddress::LocalHost);
        QEventLoop loop;
        managerLoop = &loop;
        port.set_value(server.port());
        loop.exec();
    }));
    manager->start();
    const quint16 managerPort = port.get_future().get();

    kelmo::TransferClient client("kelmoschLAN");
    client.setFolder(folders.user.path());
    QEventLoop loop;
    bool received = false;
    QObject::connect(&client, &kelmo::TransferClient::disconnected, [&](bool whole) {
        received = whole;
        loop.quit();
    });
    QObject::connect(&client, &kelmo::TransferClient::failed, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        received = false;
        client.request(QHostAddress::LocalHost, managerPort);
        loop.exec();
        if (!received) {
            state.SkipWithError("the download did not complete");
            break;
        }
    }
    QMetaObject::invokeMethod(managerLoop, &QEventLoop::quit);
    manager->wait();
    state.SetBytesProcessed(state.iterations() * kCalendarSize);
}
BENCHMARK(BM_TransferDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sends every byte of the file to the first peer that connects.
void sendFile(int listener, const QString& path) {
    const int peer = accept(listener, nullptr, nullptr);
    const int file = open(QFile::encodeName(path).constData(), O_RDONLY);
    char buffer[64 * 1024];
    for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;) {
        for (ssize_t sent = 0; sent < n;) {
            const ssize_t m = send(peer, buffer + sent, size_t(n - sent), 0);
            if (m <= 0) {
                qFatal("send failed");
            }
            sent += m;
        }
    }
    close(file);
    close(peer);
}

void BM_PlainSocketCopy(benchmark::State& state) {
    Folders folders;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        qFatal("cannot listen");
    }
    const QByteArray target = QFile::encodeName(folders.user.filePath("copy"));
    for (auto _ : state) {
        std::thread sender(sendFile, listener, folders.manager.filePath("kelmoschLAN"));
        const int connection = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(connection, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            qFatal("cannot connect");
        }
        const int file = open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char buffer[64 * 1024];
        qint64 copied = 0;
        for (ssize_t n; (n = recv(connection, buffer, sizeof buffer, 0)) > 0; copied += n) {
            if (write(file, buffer, size_t(n)) != n) {
                qFatal("write failed");
            }
        }
        close(file);
        close(connection);
        sender.join();
        if (copied != kCalendarSize) {
            state.SkipWithError("the copy is incomplete");
            break;
        }
    }
    close(listener);
    state.SetBytesProcessed(state.iterations() * kCalendarSize);
}
BENCHMARK(BM_PlainSocketCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
