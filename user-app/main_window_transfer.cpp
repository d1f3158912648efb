// The file transfer of the main window: ClientSocket1 downloads the group
// calendar from the serving manager when the presence datagrams ask for it,
// and ServerSocket2 serves the own last upload to that manager alone.
#include "shared-app/presence/presence.h"
#include "user-app/main_window.h"
#include "user-app/transfer/group_calendar_transfer.h"

namespace kelmo {

// Called by the constructor. Only the manager that serves now is asked for
// the group calendar and answered with the own calendar: an address it left
// behind may belong to another computer by then.
void TForm1::buildTransfer() {
    Transfer = new GroupCalendarTransfer(this);
    Transfer->setServerAddress([this] { return servingManager(); });
    connect(&Transfer->ClientSocket1, &TransferClient::failed, this, [this] {
        qWarning("The group calendar cannot be downloaded from %s: no connection",
                 qPrintable(ServerAddress));
    });
    connect(&Transfer->ClientSocket1, &TransferEndpoint::abandoned, this,
            [this](const QString& reason) {
                qWarning("The download of the group calendar from %s is abandoned: %s",
                         qPrintable(ServerAddress), qPrintable(reason));
            });
    connect(&Transfer->ServerSocket2, &TransferEndpoint::abandoned, this,
            [](const QString& reason) {
                qWarning("Serving the own calendar is abandoned: %s", qPrintable(reason));
            });
}

QHostAddress TForm1::servingManager() const {
    const QString manager = presence().peers().managerAddress();
    if (manager.isEmpty() || manager != ServerAddress)
        return {};
    return QHostAddress(manager);
}

void TForm1::RequestGroupCalendar() {
    qInfo("Downloading the group calendar from %s", qPrintable(ServerAddress));
    Transfer->RequestGroupCalendar();
}

void TForm1::OpenTransferServer() {
    if (Transfer->ServerSocket2.isListening())
        return;
    if (!Transfer->listen())
        qWarning("The own calendar cannot be served: port %d cannot be listened on",
                 kUserPort);
}

void TForm1::CloseTransferSockets() {
    Transfer->close();
}

} // namespace kelmo
