// The shell's side of the presence on the network: the navigator panel with
// the online display and the peer list that shows the presence's table, the
// announcement of the program's name, and the leaving of the network.
#include "platform/widgets/frame_animator.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/online_pictures.h"
#include "shared-app/presence/peer_list.h"
#include "shared-app/presence/presence.h"
#include "shared-app/shell/main_window_shell.h"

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

void MainWindowShell::buildNavigatorPanel() {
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

// The program announces its name; the manager replaces the announcement
// with its own.
void MainWindowShell::buildPresence() {
    presence_ = new Presence(PresenceRole::User, this);
    TimerRassylki = presence_->broadcastTimer();
    Schetchik = presence_->ageingTimer();
    presence_->setAnnouncement([this] { return std::vector<std::string>{MyName}; });
    connect(presence_, &Presence::heard, this, &MainWindowShell::UDPPort1DataIn);
    // The peer list follows the table at most once per repaint tick: a
    // flood of datagrams would otherwise rebuild it for every one.
    peerListRepaint_ = new Timer(kPeerListRepaintMs, false, this);
    connect(presence_, &Presence::tableChanged, this,
            [this] { peerListRepaint_->setEnabled(true); });
    connect(peerListRepaint_, &Timer::timeout, this, [this] {
        peerListRepaint_->setEnabled(false);
        TreeList1->showPeers(presence_->peers());
    });
}

bool MainWindowShell::Broadcast(const std::string& datagram) {
    return presence_->broadcast(datagram);
}

void MainWindowShell::LeaveNetwork() {
    TimerRassylki->setEnabled(false);
    if (!leavingAnnounced_)
        Broadcast(std::string(kLeaving));
    CloseTransferSockets();
}

void MainWindowShell::UDPPort1DataIn(const QByteArray& datagram, const QHostAddress&) {
    LastDatagram = datagram.toStdString();
}

int MainWindowShell::TreeList1GetNodeImageIndex(int row) const {
    if (TreeList1->isManager(row))
        return 1;
    return TreeList1->hostName(row).isEmpty() ? -1 : 0;
}

// Without a chosen adapter, or on an endpoint that fails to open, the program
// stays offline while everything else works.
bool MainWindowShell::openPresence() {
    if (!SelectedAdapter) {
        qWarning("No network adapter is chosen: presence on the network is off");
        return false;
    }
    if (!presence_->open(SelectedAdapter->address)) {
        qWarning("The presence endpoint cannot be opened: %s",
                 qPrintable(presence_->errorString()));
        return false;
    }
    return true;
}

// The still picture is greyed, so that it does not look like the running one.
void MainWindowShell::showOfflinePicture() {
    GIFAnimator1->stop();
    GIFAnimator1->showFrame(kOfflineFrame);
    GIFAnimator1->setEnabled(false);
}

} // namespace kelmo
