// What the serving manager's presence makes the user program do: its first
// announcement downloads the group calendar, its notices download or lock the
// calendars, and finding and losing it shows the online and offline states.
#include "platform/widgets/frame_animator.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/presence.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/read_only/read_only_reason.h"

#include <QLabel>

namespace kelmo {

void TForm1::followManager() {
    connect(&presence(), &Presence::managerAnnounced, this, &TForm1::managerAnnounced);
    connect(&presence(), &Presence::noticeFromManager, this, &TForm1::noticeFromManager);
    connect(&presence(), &Presence::managerFound, this, &TForm1::goOnline);
    connect(&presence(), &Presence::managerLost, this, &TForm1::goOffline);
}

// Only the first announcement after start downloads the group calendar; the
// manager's notices bring the later ones.
void TForm1::managerAnnounced(const QString& address) {
    if (ServerCalendarRequested || exchange_->EventEditing())
        return;
    ServerAddress = address;
    RequestGroupCalendar();
    ServerCalendarRequested = true;
}

void TForm1::noticeFromManager(const QByteArray& datagram, const QString& address) {
    const std::string_view notice(datagram.constData(), static_cast<std::size_t>(datagram.size()));
    if (notice == kAllClose) {
        SetMyResourceReadOnly();
        readOnlyReason_->correctionBegan();
        statusPanels().setPanelText(kServerStatePanel,
                                    "The KelmoManager is correcting the Calendar, please wait...");
        qInfo("The KelmoManager is correcting the calendar: the own calendar is read-only");
        return;
    }
    ServerAddress = address;
    exchange_->publicationAnnounced(notice == kTakeGroupOnly);
    RequestGroupCalendar();
}

bool TForm1::Online() const {
    return presence().online();
}

void TForm1::goOnline() {
    GIFAnimator1->setEnabled(true);
    GIFAnimator1->start();
    Label1->setText(" Online!");
    readOnlyReason_->managerFound();
    statusPanels().setPanelText(kServerStatePanel, QString());
    ImageGrpColor->show();
    ImageMyColor->show();
    ImageGrpBW->hide();
    ImageMyBW->hide();
    qInfo("Online: the KelmoManager is at %s", qPrintable(presence().peers().managerAddress()));
    ApplyOwnRights();
}

void TForm1::goOffline() {
    showOfflinePicture();
    Label1->setText(" Offline...");
    readOnlyReason_->managerLost();
    ImageGrpBW->show();
    ImageMyBW->show();
    ImageGrpColor->hide();
    ImageMyColor->hide();
    statusPanels().setPanelText(
        kServerStatePanel,
        "If the KelmoServer is offline, you can view the KelmoCalendar, but not make changes.");
    qInfo("Offline: no KelmoManager is heard");
    SetMyResourceReadOnly();
}

} // namespace kelmo
