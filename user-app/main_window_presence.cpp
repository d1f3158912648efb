// The presence of the program on the network: the peer list, the presence
// broadcast, the datagram handler, the ageing of the list and the online and
// offline states that follow from the presence of a serving manager.
#include "user-app/main_window.h"
#include "platform/net/udp_endpoint.h"
#include "user-app/presence/datagrams.h"
#include "user-app/presence/online_pictures.h"
#include "user-app/presence/peer_list.h"
#include "user-app/settings/settings_file.h"
#include "platform/widgets/frame_animator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kelmo {
namespace {

constexpr int kBroadcastMs = 2000;
constexpr int kAgeingMs = 4000;

QLabel* picture(const QString& name, const QPixmap& pixmap, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(pixmap);
    return label;
}

} // namespace

void TForm1::buildNavigatorPanel() {
    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* state = new QHBoxLayout;
    GIFAnimator1 = new FrameAnimator("GIFAnimator1", Panel2);
    GIFAnimator1->setFrames(onlineAnimationFrames(), 120);
    state->addWidget(GIFAnimator1);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    state->addWidget(Label1, 1);
    layout->addLayout(state);

    auto* pictures = new QHBoxLayout;
    ImageMyColor = picture("ImageMyColor", calendarPicture(false, true), Panel2);
    ImageMyBW = picture("ImageMyBW", calendarPicture(false, false), Panel2);
    ImageGrpColor = picture("ImageGrpColor", calendarPicture(true, true), Panel2);
    ImageGrpBW = picture("ImageGrpBW", calendarPicture(true, false), Panel2);
    for (QLabel* image : {ImageMyColor, ImageMyBW, ImageGrpColor, ImageGrpBW})
        pictures->addWidget(image);
    pictures->addStretch(1);
    ImageMyColor->hide();
    ImageGrpColor->hide();
    layout->addLayout(pictures);

    TreeList1 = new PeerList(
        "TreeList1",
        {style()->standardIcon(QStyle::SP_ComputerIcon),
         style()->standardIcon(QStyle::SP_DriveNetIcon)},
        [this](int row) { return TreeList1GetNodeImageIndex(row); }, Panel2);
    TreeList1->setBandCaption(" Online:");
    layout->addWidget(TreeList1, 1);
}

void TForm1::buildTimersAndEndpoint() {
    UDPPort1 = new UdpEndpoint(this);
    connect(UDPPort1, &UdpEndpoint::dataIn, this,
            [this](const QByteArray& datagram, const QHostAddress& sender) {
                UDPPort1DataIn(datagram, sender);
            });
    TimerRassylki = new Timer(kBroadcastMs, false, this);
    connect(TimerRassylki, &Timer::timeout, this, &TForm1::TimerRassylkiTimer);
    Schetchik = new Timer(kAgeingMs, true, this);
    connect(Schetchik, &Timer::timeout, this, &TForm1::SchetchikTimer);
    AutoBackupTimer = new Timer(kDefaultBackupIntervalMs, false, this);
    connect(AutoBackupTimer, &Timer::timeout, this, &TForm1::AutoBackupTimerTimer);
}

bool TForm1::Broadcast(const std::string& datagram) {
    return UDPPort1->send(QByteArray::fromStdString(datagram));
}

void TForm1::LeaveNetwork() {
    TimerRassylki->setEnabled(false);
    Broadcast(std::string(kLeaving));
    CloseTransferSockets();
}

// Notices that replace calendars or rights are taken only from the serving
// manager, whose row is marked "Y"; any other computer could otherwise make
// every user fetch a calendar from it.
void TForm1::UDPPort1DataIn(const QByteArray& datagram, const QHostAddress& sender) {
    LastDatagram = datagram.toStdString();
    const std::string_view word = LastDatagram;
    const QString address = sender.toString();
    const bool fromManager = !address.isEmpty() && TreeList1->managerAddress() == address;

    if ((word == kTakeCalendar || word == kTakeGroupOnly) && fromManager) {
        ServerAddress = address;
        if (EventEditing)
            GroupReloadPending = true;
        if (word == kTakeGroupOnly)
            MergedUpdateReceived = true;
        RequestGroupCalendar();
    }
    if (TreeList1->takeDatagram(word, address, LeavingRows::Every) >= 0 &&
        !ServerCalendarRequested && !EventEditing) {
        ServerAddress = address;
        RequestGroupCalendar();
        ServerCalendarRequested = true;
    }
    if (word == kAllClose && fromManager) {
        SetMyResourceReadOnly();
        statusPanels().setPanelText(kServerStatePanel,
                                    "The KelmoManager is correcting the Calendar, please wait...");
    }
}

void TForm1::TimerRassylkiTimer() {
    Broadcast(MyName);
}

// A manager whose row ages out is no longer present: that same tick shows
// the offline state.
void TForm1::SchetchikTimer() {
    const bool managerPresent = TreeList1->ageRows();
    if (managerPresent && !OnlineShown)
        goOnline();
    if (!managerPresent && !OfflineShown)
        goOffline();
}

int TForm1::TreeList1GetNodeImageIndex(int row) const {
    if (TreeList1->isManager(row))
        return 1;
    return TreeList1->hostName(row).isEmpty() ? -1 : 0;
}

void TForm1::goOnline() {
    GIFAnimator1->setEnabled(true);
    GIFAnimator1->start();
    Label1->setText(" Online!");
    statusPanels().setPanelText(kServerStatePanel, QString());
    ImageGrpColor->show();
    ImageMyColor->show();
    ImageGrpBW->hide();
    ImageMyBW->hide();
    OnlineShown = true;
    OfflineShown = false;
    qInfo("Online: the KelmoManager is at %s", qPrintable(TreeList1->managerAddress()));
    ApplyOwnRights();
}

void TForm1::goOffline() {
    showOfflinePicture();
    Label1->setText(" Offline...");
    ImageGrpBW->show();
    ImageMyBW->show();
    ImageGrpColor->hide();
    ImageMyColor->hide();
    statusPanels().setPanelText(
        kServerStatePanel,
        "If the KelmoServer is offline, you can view the KelmoCalendar, but not make changes.");
    OfflineShown = true;
    OnlineShown = false;
    qInfo("Offline: no KelmoManager is heard");
    SetMyResourceReadOnly();
}

} // namespace kelmo
