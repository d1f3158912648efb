// One 20 MB calendar download over loopback, beside the floor of any such
// download: a plain copy of the same bytes from a file through a socket into
// a temporary file, synced and renamed over the old one. Both put the sending
// side in a thread of its own, as another computer would be.
//
// The download loads the calendar before it replaces the old one, so that a
// damaged one never does, and hands what it loaded to whoever takes the
// calendar in: BM_TransferDownload is receive + load + sync + rename, the
// calendar then taken from the client. A program takes every calendar it
// receives in, so the honest floor of that is BM_PlainSocketCopy/ThenLoad:
// the plain copy, then one load of the copied file as the receiver takes it
// in. BM_PlainSocketCopy/Alone and BM_TransitCalendarLoad show the two parts.
// A calendar loaded is kept by whoever takes it in: it is freed outside the
// time measured, before the next one comes.
#include "calendar-store/core/event.h"
#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/transit_calendar_file.h"
#include "shared-app/transfer/transfer_client.h"
#include "shared-app/transfer/transfer_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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

// A group calendar of about kCalendarSize bytes: the events of an office,
// each with its subject, place and notes, shared among ten users.
std::string writeCalendar(const QString& path) {
    const std::unique_ptr<kelmo::TSchedulerStorage> store = kelmo::MakeProgramStore();
    kelmo::InUpdate(*store, [&] {
        for (int user = 0; user < 10; ++user)
            kelmo::AddNamedResource(*store, "USER" + std::to_string(user));
        const std::string notes(300, 'n');
        for (int index = 0; index < kCalendarSize / 440; ++index) {
            kelmo::TSchedulerEvent* event = store->createEvent();
            event->SetCaption("Meeting " + std::to_string(index));
            event->SetLocation("Room " + std::to_string(index % 12));
            event->SetMessage(notes);
            event->SetStart(46000.375 + index / 8 + (index % 8) / 24.0);
            event->SetFinish(event->Start() + 1 / 24.0);
            event->SetResourceID(kelmo::Variant("USER" + std::to_string(index % 10)));
            event->Post();
        }
    });
    kelmo::WriteCalendarFile(QFile::encodeName(path).toStdString(), *store, 2, true);
    return path.toStdString();
}

void freeUntimed(benchmark::State& state, std::unique_ptr<kelmo::TransitCalendarFile>& calendar) {
    state.PauseTiming();
    calendar.reset();
    state.ResumeTiming();
}

struct Folders {
    Folders() { writeCalendar(manager.filePath("kelmoschLAN")); }
    QTemporaryDir manager;
    QTemporaryDir user;
    qint64 size() const { return QFileInfo(manager.filePath("kelmoschLAN")).size(); }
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
    std::unique_ptr<kelmo::TransitCalendarFile> taken;
    QObject::connect(&client, &kelmo::TransferClient::disconnected, [&](bool whole) {
        if (whole) {
            taken = client.takeReceived();
        }
        loop.quit();
    });
    QObject::connect(&client, &kelmo::TransferClient::failed, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        client.request(QHostAddress::LocalHost, managerPort);
        loop.exec();
        if (!taken) {
            state.SkipWithError("the download did not complete");
            break;
        }
        freeUntimed(state, taken);
    }
    QMetaObject::invokeMethod(managerLoop, &QEventLoop::quit);
    manager->wait();
    state.SetBytesProcessed(state.iterations() * folders.size());
}
BENCHMARK(BM_TransferDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransitCalendarLoad(benchmark::State& state) {
    Folders folders;
    const std::string path =
        QFile::encodeName(folders.manager.filePath("kelmoschLAN")).toStdString();
    for (auto _ : state) {
        auto loaded = std::make_unique<kelmo::TransitCalendarFile>(path);
        benchmark::DoNotOptimize(loaded->events);
        freeUntimed(state, loaded);
    }
    state.SetBytesProcessed(state.iterations() * folders.size());
}
BENCHMARK(BM_TransitCalendarLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// thenLoad: the copied file is then loaded as the receiver takes it in.
void BM_PlainSocketCopy(benchmark::State& state, bool thenLoad) {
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
    const QByteArray target = QFile::encodeName(folders.user.filePath("kelmoschLAN"));
    const QByteArray temporary = target + ".new";
    for (auto _ : state) {
        std::thread sender(sendFile, listener, folders.manager.filePath("kelmoschLAN"));
        const int connection = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(connection, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            qFatal("cannot connect");
        }
        const int file = open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char buffer[64 * 1024];
        qint64 copied = 0;
        for (ssize_t n; (n = recv(connection, buffer, sizeof buffer, 0)) > 0; copied += n) {
            if (write(file, buffer, size_t(n)) != n) {
                qFatal("write failed");
            }
        }
        if (fsync(file) != 0 || rename(temporary.constData(), target.constData()) != 0) {
            qFatal("cannot replace the file");
        }
        close(file);
        close(connection);
        sender.join();
        if (copied != folders.size()) {
            state.SkipWithError("the copy is incomplete");
            break;
        }
        if (thenLoad) {
            auto loaded = std::make_unique<kelmo::TransitCalendarFile>(target.toStdString());
            benchmark::DoNotOptimize(loaded->events);
            freeUntimed(state, loaded);
        }
    }
    close(listener);
    state.SetBytesProcessed(state.iterations() * folders.size());
}
BENCHMARK_CAPTURE(BM_PlainSocketCopy, Alone, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PlainSocketCopy, ThenLoad, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
