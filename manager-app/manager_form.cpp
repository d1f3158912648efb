// The components of the manager's main window and their wiring.
#include "manager-app/manager_form.h"

#include "manager-app/commands/manager_commands.h"
#include "user-app/presence/datagrams.h"
#include "user-app/presence/peer_list.h"
#include "user-app/presence/presence.h"
#include "manager-app/resources/resources_table.h"
#include "user-app/transfer/transfer_client.h"
#include "user-app/transfer/transfer_server.h"
#include "platform/widgets/radio_group.h"

#include <QLayout>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>

namespace kelmo {
namespace {

constexpr int kFetchPumpMs = 1000;
constexpr int kDefaultAutoSaveMinutes = 10;

} // namespace

ManagerForm::ManagerForm(const ProgramSettings& settings, QWidget* parent)
    : TForm1(settings, parent), GroupView(Scheduler) {
    buildManagerComponents();
    propertiesStore().add(BarSpinEdit1, {"value"});
    for (const char* button : {"BarButton88", "BarButton89"})
        propertiesStore().add(ribbon().button(button), {"checked"});
    propertiesStore().add(tvResources, {"visible"});
}

ManagerForm::~ManagerForm() = default;

void ManagerForm::BarButton90Click() {
    commands_->rename();
}

void ManagerForm::BarButton94Click() {
    commands_->eventsOlderThan();
}

void ManagerForm::buildManagerComponents() {
    // One group-calendar page, without tabs.
    PageControl1->removeTab(PageControl1->indexOf(TabSheet3));
    PageControl1->tabBar()->hide();
    TabSheet1->setObjectName("TabSheet1");
    // The manager edits the group calendar itself.
    Scheduler->SetReadOnly(false);

    RibbonGroup* save = HomeTab->addGroup("AutoSave");
    BarSpinEdit1 = save->addEditItem("BarSpinEdit1", "AutoSave every:", RibbonEditItem::Kind::Spin);
    BarSpinEdit1->setRange(0, 120);
    BarSpinEdit1->setValue(kDefaultAutoSaveMinutes);
    BarSpinEdit1->setToolTip("Choose and press Enter");
    if (auto* spin = qobject_cast<QSpinBox*>(BarSpinEdit1->editor())) {
        spin->setSuffix(" min");
        connect(spin, &QSpinBox::editingFinished, this, &ManagerForm::SaveManagerSettings);
    }
    BarSpinEdit1->setEnabled(false);
    connect(BarSpinEdit1, &RibbonEditItem::changed, this, &ManagerForm::BarSpinEdit1Change);
    Timer1AutoSave = new Timer(kDefaultAutoSaveMinutes * 60 * 1000, false, this);
    connect(Timer1AutoSave, &Timer::timeout, this, &ManagerForm::Timer1AutoSaveTimer);

    RibbonGroup* reminders = HomeTab->addGroup("Reminders");
    RibbonButton* group = reminders->addSmallButton("BarButton88", "Show Group reminders");
    group->setToggle(true);
    connect(group, &QAbstractButton::clicked, this, &ManagerForm::BarButton88Click);
    RibbonButton* own = reminders->addSmallButton("BarButton89", "Show my reminders");
    own->setToggle(true);
    own->setChecked(true);
    own->setToolTip("Show my reminders window");
    connect(own, &QAbstractButton::clicked, this, &ManagerForm::BarButton89Click);

    commands_ = std::make_unique<ManagerCommands>(*this, commandsHost());
    RibbonGroup* myResource = ribbon().tab("Resources")->addGroup("My Resource");
    connect(myResource->addLargeButton("BarLargeButton28", "Rename...",
                                       style()->standardIcon(QStyle::SP_FileIcon)),
            &QAbstractButton::clicked, this, &ManagerForm::BarButton90Click);
    connect(myResource->addLargeButton("BarButton94", "Events Older Than...",
                                       style()->standardIcon(QStyle::SP_TrashIcon)),
            &QAbstractButton::clicked, this, &ManagerForm::BarButton94Click);

    RadioGroup1 = new RadioGroup("RadioGroup1", " KelmoServer: ", {"Online", "Offline"}, Panel2);
    RadioGroup1->setItemIndex(0);
    connect(RadioGroup1, &RadioGroup::clicked, this, &ManagerForm::RadioGroup1Click);
    tvResources = new ResourcesTable("tvResources", Panel2);
    if (auto* layout = qobject_cast<QBoxLayout*>(Panel2->layout())) {
        layout->insertWidget(0, RadioGroup1);
        layout->insertWidget(1, tvResources, 1);
    }
    // The manager announces itself only while it serves, and then as the manager.
    presence().setRole(PresenceRole::Manager);
    presence().setAnnouncement([this] {
        return Serving() ? std::vector<std::string>{MyName, std::string(kManagerHere)}
                         : std::vector<std::string>{};
    });
    TreeList1->addChangedColumn();

    VertushkaZabora = new Timer(kFetchPumpMs, false, this);
    connect(VertushkaZabora, &Timer::timeout, this, &ManagerForm::VertushkaZaboraTimer);

    ServerSocket1 = new TransferServer("kelmoschLAN", this);
    ServerSocket1->setAcceptFilter([this](const QHostAddress& peer) { return IsKnownPeer(peer); });
    ServerSocket1->setStepObserver([this](bool running) { TransferBusy = running; });
    connect(ServerSocket1, &TransferEndpoint::abandoned, this, [](const QString& reason) {
        qWarning("Serving the group calendar is abandoned: %s", qPrintable(reason));
    });
    ClientSocket2 = new TransferClient("kelmoschLAN2", this);
    connect(ClientSocket2, &TransferEndpoint::abandoned, this, [this](const QString& reason) {
        qWarning("The fetch of the calendar from %s is abandoned: %s", qPrintable(UserIP),
                 qPrintable(reason));
    });
    connect(ClientSocket2, &TransferClient::disconnected, this,
            &ManagerForm::ClientSocket2Disconnect);
    connect(ClientSocket2, &TransferClient::failed, this, [this] {
        Note("The calendar of " + UserIP + " could not be fetched: no connection.");
        endFetch(false);
    });
}

bool ManagerForm::Serving() const {
    return RadioGroup1->itemIndex() == 0;
}

bool ManagerForm::IsKnownPeer(const QHostAddress& peer) const {
    bool isIPv4 = false;
    const QHostAddress address(peer.toIPv4Address(&isIPv4));
    const QString text = isIPv4 ? address.toString() : peer.toString();
    return presence().peers().lastRowOf(text) >= 0;
}

void ManagerForm::Note(const QString& text) {
    qWarning("%s", qPrintable(text));
    statusPanels().setPanelText(kServerStatePanel, text);
}

} // namespace kelmo
