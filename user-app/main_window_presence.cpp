// The main window's side of the presence on the network: the peer list and
// the online display that show the presence's table and state, and what the
// serving manager's announcement and notices make the user program do.
#include "platform/widgets/frame_animator.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/presence/datagrams.h"
#include "user-app/presence/online_pictures.h"
#include "user-app/presence/peer_list.h"
#include "user-app/presence/presence.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kelmo {
namespace {

constexpr int kPeerListRepaintMs = 500;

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

// The user program announces its name; the manager replaces the
// announcement with its own.
void TForm1::buildPresence() {
    presence_ = new Presence(PresenceRole::User, this);
    TimerRassylki = presence_->broadcastTimer();
    Schetchik = presence_->ageingTimer();
    presence_->setAnnouncement([this] { return std::vector<std::string>{MyName}; });
    connect(presence_, &Presence::heard, this, &TForm1::UDPPort1DataIn);
    // The peer list follows the table at most once per repaint tick: a
    // flood of datagrams would otherwise rebuild it for every one.
    peerListRepaint_ = new Timer(kPeerListRepaintMs, false, this);
    connect(presence_, &Presence::tableChanged, this,
            [this] { peerListRepaint_->setEnabled(true); });
    connect(peerListRepaint_, &Timer::timeout, this, [this] {
        peerListRepaint_->setEnabled(false);
        TreeList1->showPeers(presence_->peers());
    });
    connect(presence_, &Presence::managerAnnounced, this, &TForm1::managerAnnounced);
    connect(presence_, &Presence::noticeFromManager, this, &TForm1::noticeFromManager);
    connect(presence_, &Presence::managerFound, this, &TForm1::goOnline);
    connect(presence_, &Presence::managerLost, this, &TForm1::goOffline);
}

bool TForm1::Broadcast(const std::string& datagram) {
    return presence_->broadcast(datagram);
}

void TForm1::LeaveNetwork() {
    TimerRassylki->setEnabled(false);
    Broadcast(std::string(kLeaving));
    CloseTransferSockets();
}

void TForm1::UDPPort1DataIn(const QByteArray& datagram, const QHostAddress&) {
    LastDatagram = datagram.toStdString();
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
        statusPanels().setPanelText(kServerStatePanel,
                                    "The KelmoManager is correcting the Calendar, please wait...");
        return;
    }
    ServerAddress = address;
    exchange_->publicationAnnounced(notice == kTakeGroupOnly);
    RequestGroupCalendar();
}

int TForm1::TreeList1GetNodeImageIndex(int row) const {
    if (TreeList1->isManager(row))
        return 1;
    return TreeList1->hostName(row).isEmpty() ? -1 : 0;
}

bool TForm1::Online() const {
    return presence_->online();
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
    qInfo("Online: the KelmoManager is at %s", qPrintable(presence_->peers().managerAddress()));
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
    qInfo("Offline: no KelmoManager is heard");
    SetMyResourceReadOnly();
}

} // namespace kelmo
