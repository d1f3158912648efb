#pragma once
// User programs as the manager's fetch meets them, each on a loopback address
// of its own: one that serves its ".\kelmoschLAN2" as the user program does,
// and one that answers with the header of a large file and then sends only
// what the test tells it to.
#include "platform/files/whole_file.h"
#include "shared-app/calendar/calendar_stream_length.h"
#include "shared-app/transfer/transfer_header.h"
#include "shared-app/transfer/transfer_ports.h"
#include "shared-app/transfer/transfer_server.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/support/scheduler_sample.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>

namespace kelmo::test {

// A user program's ServerSocket2, serving its ".\kelmoschLAN2".
class FakeUser {
public:
    FakeUser(const QString& root, const char* name, const char* address)
        : name_(name), address_(address), folder_(root + "/" + name) {
        QDir().mkpath(folder_);
        server_.setFolder(folder_);
        listening_ = server_.listen(kUserPort, QHostAddress(address));
    }
    void upload(const std::vector<std::string>& sections, const std::vector<TestEvent>& events) {
        writeCalendar((folder_ + "/kelmoschLAN2").toStdString(), sections, events);
    }
    // The user's own section and a weekly series with one deleted occurrence.
    void uploadSeries() {
        std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
        InUpdate(*store, [&] {
            AddNamedResource(*store, name_);
            sample::AddStandUpWithDeletedOccurrence(*store, name_);
        });
        WriteCalendarFile((folder_ + "/kelmoschLAN2").toStdString(), *store, 2, true);
    }
    // An upload cut short in its last event.
    void uploadCutShort(const std::vector<std::string>& sections,
                        const std::vector<TestEvent>& events) {
        const std::string path = (folder_ + "/kelmoschLAN2").toStdString();
        writeCalendar(path, sections, events);
        const std::string bytes = *readWholeFile(path);
        writeFileAtomically(path, bytes.substr(0, CalendarStreamLength(bytes) - 40));
    }
    const char* name() const { return name_; }
    const char* address() const { return address_; }
    bool listening() const { return listening_; }

private:
    const char* name_;
    const char* address_;
    QString folder_;
    TransferServer server_{"kelmoschLAN2"};
    bool listening_ = false;
};

// A user program that answers the manager's request with the header of a
// file of 1 MiB and then sends bytes only when told.
class StallingUser {
public:
    static constexpr std::int32_t kAnnouncedSize = 1 << 20;

    explicit StallingUser(const char* address) : address_(address) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            peer_ = server_.nextPendingConnection();
            QObject::connect(peer_, &QTcpSocket::readyRead, [this] {
                peer_->readAll();
                const std::string header =
                    TransferHeader{kTheFileFollows, -1, kAnnouncedSize, 0, "kelmoschLAN2"}
                        .toBytes();
                peer_->write(header.data(), qint64(header.size()));
            });
        });
        listening_ = server_.listen(QHostAddress(address), kUserPort);
    }
    void trickle(int bytes = 1) {
        if (peer_)
            peer_->write(QByteArray(bytes, 'x'));
    }
    const char* address() const { return address_; }
    bool listening() const { return listening_; }

private:
    const char* address_;
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    bool listening_ = false;
};

} // namespace kelmo::test
