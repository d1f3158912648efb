// The components of the manager's main window and their wiring.
#include "manager-app/manager_form.h"

#include "calendar-store/reminders/reminders.h"
#include "manager-app/commands/manager_commands.h"
#include "manager-app/commands/manager_commands_host.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_document_host.h"
#include "manager-app/manager_exchange_host.h"
#include "manager-app/printing/manager_report_link.h"
#include "manager-app/resources/resources_table.h"
#include "platform/app/end_session.h"
#include "platform/app/guarded_slot.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/peer_list.h"
#include "shared-app/presence/presence.h"

#include <QLayout>
#include <QSpinBox>
#include <QTabBar>

namespace kelmo {
namespace {

constexpr int kDefaultAutoSaveMinutes = 10;
constexpr int kLateTimerMarginMs = 500;

} // namespace

ManagerForm::ManagerForm(const ProgramSettings& settings, QWidget* parent)
    : MainWindowShell(settings, parent), GroupView(Scheduler) {
    buildPrinting(managerReportLinks(Scheduler));
    buildManagerComponents();
    buildManagerCommands();
    buildDocument();
    buildOutlookCommands();
    buildManagerViews();
    buildResourcesCommands();
    connectBackupCommands();
    propertiesStore().add(BarSpinEdit1, {"value"});
    for (const char* button : {"BarButton88", "BarButton89"})
        propertiesStore().add(ribbon().button(button), {"checked"});
    propertiesStore().add(tvResources, {"visible"});
    Storage.Reminders().OnFilterReminder = [this](TSchedulerReminder* reminder) {
        return reminder->Event() && showsReminder(*reminder->Event());
    };
}

ManagerForm::~ManagerForm() = default;

void ManagerForm::buildManagerComponents() {
    // One group-calendar page, without tabs.
    PageControl1->tabBar()->hide();
    TabSheet1->setObjectName("TabSheet1");
    // The manager edits the group calendar itself, and shows every user's
    // resource in it: two at a time, the others a click of the navigator away.
    Scheduler->SetReadOnly(false);
    Scheduler->SetResourcesPerPage(2);
    Scheduler->SetResourceNavigatorVisible(true);
    showAccessIndicators(true);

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

    // The two toggles below decide for the manager's reminders.
    delete ribbon().button("BarButton75");
    RibbonGroup* reminders = HomeTab->addGroup("Reminders");
    RibbonButton* group = reminders->addSmallButton("BarButton88", "Show Group reminders");
    group->setToggle(true);
    connect(group, &QAbstractButton::clicked, this,
            guardedSlot(this, &ManagerForm::BarButton88Click));
    RibbonButton* own = reminders->addSmallButton("BarButton89", "Show my reminders");
    own->setToggle(true);
    own->setChecked(true);
    own->setToolTip("Show my reminders window");
    connect(own, &QAbstractButton::clicked, this,
            guardedSlot(this, &ManagerForm::BarButton89Click));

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

    // One announcement period of the serving manager, and a margin for a
    // late timer on either side.
    listenBeforeServing_ = new Timer(TimerRassylki->interval() + kLateTimerMarginMs, false, this);
    connect(listenBeforeServing_, &Timer::timeout, this, &ManagerForm::ListenedBeforeServing);

    exchangeHost_ = std::make_unique<ExchangeHostAdapter>(*this);
    exchange_ = std::make_unique<ManagerExchange>(*exchangeHost_);
    // Every change of the group calendar is unsaved, served or not.
    edits().setRules({.connected = [this] { return Serving(); }, .everyChangeUnsaved = true});
    exchange_->followEdits(edits());
}

bool ManagerForm::Serving() const {
    return RadioGroup1->itemIndex() == 0 && !ListeningBeforeServing();
}

bool ManagerForm::ListeningBeforeServing() const {
    return listenBeforeServing_->enabled();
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
