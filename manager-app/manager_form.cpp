// The components of the manager's main window and their wiring.
#include "manager-app/manager_form.h"

#include "calendar-store/reminders/reminders.h"
#include "manager-app/commands/manager_commands.h"
#include "manager-app/exchange/exchange_host.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/printing/manager_report_link.h"
#include "manager-app/resources/resources_table.h"
#include "manager-app/resources/rights_model.h"
#include "manager-app/serving/serving_role.h"
#include "platform/app/end_session.h"
#include "platform/app/guarded_slot.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/commands/commands_host.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/document/document_host.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/peer_list.h"
#include "shared-app/presence/presence.h"

#include <QLayout>
#include <QSpinBox>
#include <QTabBar>

namespace kelmo {
namespace {

// The spin edit and its timer both start from this value, so they agree before any settings are
// read: 10 * 60 * 1000 gives 600000 ms.
constexpr int kDefaultAutoSaveMinutes = 10;

} // namespace

// What the exchange with the user programs takes from the manager's window:
// the serving choice, the marks of the peer list, the resources table, the
// group calendar and its view, the broadcast and the status bar.
class ManagerForm::ExchangeHostAdapter : public ManagerExchangeHost {
public:
    // Keeps a reference only. The form owns the adapter through exchangeHost_, so the reference
    // stays valid as long as the adapter lives.
    explicit ExchangeHostAdapter(ManagerForm& form) : form_(form) {}

    bool Serving() const override { return form_.Serving(); }
    // Several rows can share one address, so the loop goes on after a match and returns a user for
    // each row marked. An empty result means that the address is not listed.
    std::vector<ChangedUser> MarkChanged(const QString& address) override {
        std::vector<ChangedUser> users;
        for (Peer& peer : form_.presence().peers().rows()) {
            if (peer.address == address) {
                peer.changed = true;
                users.push_back({peer.name, peer.address});
            }
        }
        return users;
    }
    // Clears the mark of the first row that matches both name and address. True means that the row
    // was found, even if it was not marked; false means that the list no longer holds it.
    bool TakeChangedUser(const ChangedUser& user) override {
        for (Peer& peer : form_.presence().peers().rows()) {
            if (peer.name == user.name && peer.address == user.address) {
                peer.changed = false;
                return true;
            }
        }
        return false;
    }
    // A user missing from the table gives nullopt, which the caller can tell from a listed user
    // whose rights are an empty string.
    std::optional<std::string> RightsOf(const std::string& user) const override {
        const int row = form_.rights().findName(user, false);
        if (row < 0)
            return std::nullopt;
        return form_.rights().row(row).rights;
    }
    // The modified flag is set after the bracket has closed, so steps that throw out of it do not
    // reach that line.
    void ChangeGroupCalendar(const std::function<void(TSchedulerStorage&)>& steps) override {
        form_.updateGroupCalendar([&] { steps(form_.Storage); });
        form_.edits().setModified(true);
    }

    // Hands out the live storage by reference, while ResourceRows below returns its rows by value.
    const TSchedulerStorage& GroupCalendar() const override { return form_.Storage; }
    int ResourcesPerPage() const override { return form_.GroupView.ResourcesPerPage(); }
    std::vector<ResourceRow> ResourceRows() const override { return form_.rights().rows(); }
    bool IsKnownPeer(const QHostAddress& peer) const override { return form_.IsKnownPeer(peer); }
    bool Broadcast(const std::string& datagram) override { return form_.Broadcast(datagram); }

    void Note(const QString& text) override { form_.Note(text); }
    void ShowNote(const QString& text) override { form_.showNote(text); }

private:
    ManagerForm& form_;
};

// The order matters: buildManagerComponents creates the table, the toggles and the roles that
// buildResourcesCommands and the property store use afterwards.
ManagerForm::ManagerForm(const ProgramSettings& settings, QWidget* parent)
    : MainWindowShell(settings, parent), GroupView(Scheduler) {
    buildPrinting(managerReportLinks(Scheduler));
    buildManagerComponents();
    buildManagerCommands();
    buildDocument();
    buildOutlookCommands();
    buildManagerViews();
    buildResourcesCommands();
    propertiesStore().add(BarSpinEdit1, {"value"});
    for (RibbonButton* toggle : {groupReminders_, ownReminders_})
        propertiesStore().add(toggle, {"checked"});
    propertiesStore().add(tvResources, {"visible"});
    // A reminder without an event is filtered out, and testing that first keeps showsReminder from
    // dereferencing null. The others follow the toggle of their event's kind.
    Storage.Reminders().OnFilterReminder = [this](TSchedulerReminder* reminder) {
        return reminder->Event() && showsReminder(*reminder->Event());
    };
}

// Defined here because the header only forward-declares types that its unique_ptr members own, and
// deleting them needs the complete types.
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
    // Zero is a valid choice: BarSpinEdit1Change then stops the timer instead of setting an
    // interval of 0 ms.
    BarSpinEdit1->setRange(0, 120);
    BarSpinEdit1->setValue(kDefaultAutoSaveMinutes);
    BarSpinEdit1->setToolTip("Choose and press Enter");
    if (auto* spin = qobject_cast<QSpinBox*>(BarSpinEdit1->editor())) {
        spin->setSuffix(" min");
        connect(spin, &QSpinBox::editingFinished, this, &ManagerForm::SaveManagerSettings);
    }
    BarSpinEdit1->setEnabled(false);
    // Connected after the first setValue, so the default cannot reach BarSpinEdit1Change, which
    // would start the timer before a calendar file is open.
    connect(BarSpinEdit1, &RibbonEditItem::changed, this, &ManagerForm::BarSpinEdit1Change);
    Timer1AutoSave = new Timer(kDefaultAutoSaveMinutes * 60 * 1000, false, this);
    connect(Timer1AutoSave, &Timer::timeout, this, &ManagerForm::Timer1AutoSaveTimer);

    // The two toggles decide for the manager's reminders.
    RibbonGroup* reminders = HomeTab->addGroup("Reminders");
    groupReminders_ = reminders->addSmallButton("BarButton88", "Show Group reminders");
    ownReminders_ = reminders->addSmallButton("BarButton89", "Show my reminders");
    ownReminders_->setToolTip("Show my reminders window");
    for (RibbonButton* toggle : {groupReminders_, ownReminders_}) {
        toggle->setToggle(true);
        // clicked is emitted for the user's clicks but not for setChecked, so setting a toggle
        // from code neither saves the settings nor refreshes the reminder window.
        connect(toggle, &QAbstractButton::clicked, this,
                guardedSlot(this, &ManagerForm::reminderToggleClick));
    }
    ownReminders_->setChecked(true);

    RadioGroup1 = new RadioGroup("RadioGroup1", " KelmoServer: ", {"Online", "Offline"}, Panel2);
    // Index 0 is "Online"; buildRoles relies on the same order when it turns the index into a
    // choice and back.
    RadioGroup1->setItemIndex(0);
    rights_ = new RightsModel(this);
    // The table takes the model by reference, so rights_ has to exist first.
    tvResources = new ResourcesTable(*rights_, "tvResources", Panel2);
    if (auto* layout = qobject_cast<QBoxLayout*>(Panel2->layout())) {
        layout->insertWidget(0, RadioGroup1);
        layout->insertWidget(1, tvResources, 1);
    }
    // The manager announces itself only while it serves, and then as the manager.
    presence().setRole(PresenceRole::Manager);
    // The callback reads serving_, which buildRoles sets further down, so it must not run before
    // that; FormCreate opens presence later. While not serving it returns an empty list.
    presence().setAnnouncement([this] {
        return Serving() ? std::vector<std::string>{MyName, std::string(kManagerHere)}
                         : std::vector<std::string>{};
    });
    TreeList1->addChangedColumn();

    exchangeHost_ = std::make_unique<ExchangeHostAdapter>(*this);
    // The exchange is given the host by reference. Members are destroyed in reverse order of
    // declaration, so exchange_ goes before exchangeHost_.
    exchange_ = std::make_unique<ManagerExchange>(*exchangeHost_);
    // Needs rights_, RadioGroup1 and exchange_, because it passes them to the roles or connects
    // signals to them.
    buildRoles();
    // Every change of the group calendar is unsaved, served or not.
    edits().setRules({.connected = [this] { return Serving(); }, .everyChangeUnsaved = true});
    exchange_->followEdits(edits());
}

// Valid only once buildRoles has run, since serving_ has no value before.
bool ManagerForm::Serving() const {
    return serving_->serving();
}

// An IPv4 peer can arrive as an IPv4-mapped IPv6 address, whose text would differ from the plain
// dotted form. Such a peer is converted to IPv4 before the lookup; a genuine IPv6 address keeps
// its own text. A negative row means that the peer is not listed.
bool ManagerForm::IsKnownPeer(const QHostAddress& peer) const {
    bool isIPv4 = false;
    const QHostAddress address(peer.toIPv4Address(&isIPv4));
    const QString text = isIPv4 ? address.toString() : peer.toString();
    return presence().peers().lastRowOf(text) >= 0;
}

void ManagerForm::Note(const QString& text) {
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    qWarning("%s", qPrintable(text));
    statusPanels().setPanelText(kServerStatePanel, text);
}

} // namespace kelmo
