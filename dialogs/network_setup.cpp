/*
 * Lists the network adapters the program reports, shows the details of the current one and stores
 * the choice as a number counted from 1. FormCreate fills the list and adapters_ in the same
 * order, so a list row doubles as an index into adapters_; sorting or filtering one alone would
 * show and save the wrong adapter. Opening the window and clicking a row both end in
 * ShowAdapterInfo, which rebuilds the table. Save reads the current row again and hands row plus
 * one to the program as text.
 */
#include "dialogs/network_setup.h"

#include "platform/app/guarded_slot.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelmo {
namespace {

QString yesNo(bool value) {
    return value ? "TRUE" : "FALSE";
}

// An empty list gives an empty text, so the table row stays but shows no value.
QString addresses(const QList<QHostAddress>& list) {
    QStringList texts;
    for (const QHostAddress& address : list)
        texts << address.toString();
    return texts.join(", ");
}

} // namespace

// Only the empty widgets are made here; the adapters are asked for in FormCreate, which also
// decides whether Save is enabled.
TNetworkSetup::TNetworkSetup(const MainWindowContext& context, QWidget* parent)
    : DialogForm("NetworkSetup", "Traffic Management", parent), context_(context) {
    auto* layout = new QVBoxLayout(this);
    for (const char* line :
         {"If your computer has two or more network interface cards, you can specify the network "
          "interface",
          "on which you want to place the KelmoSchedulers traffic.",
          "This option allows the application to communicate with other computers on your subnet "
          "only.",
          "Select the appropriate card from the list and click Save. If you are not sure, contact "
          "your network",
          "administrator for assistance."})
        layout->addWidget(new QLabel(line, this));

    auto* cards = new QGroupBox("Network Interfaces", this);
    cards->setObjectName("GroupBox1");
    lbNIC = new QListWidget(cards);
    lbNIC->setObjectName("lbNIC");
    lbNIC->setMaximumHeight(96);
    connect(lbNIC, &QListWidget::itemClicked, this, &TNetworkSetup::lbNICClick);
    (new QVBoxLayout(cards))->addWidget(lbNIC);
    layout->addWidget(cards);

    auto* information = new QGroupBox("Adapter Information", this);
    information->setObjectName("GroupBox2");
    TreeList6 = new QTreeWidget(information);
    TreeList6->setObjectName("TreeList6");
    TreeList6->setColumnCount(2);
    TreeList6->setHeaderHidden(true);
    TreeList6->setRootIsDecorated(false);
    // Keeps the details in the order in which ShowAdapterInfo lists them.
    TreeList6->setSortingEnabled(false);
    TreeList6->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeList6->setColumnWidth(0, 150);
    TreeList6->setColumnWidth(1, 425);
    TextLabel4 = new QLabel(information);
    TextLabel4->setObjectName("TextLabel4");
    TextLabel5 = new QLabel(information);
    TextLabel5->setObjectName("TextLabel5");
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel("Adapter Index:", information));
    chosen->addWidget(TextLabel4);
    chosen->addSpacing(24);
    chosen->addWidget(new QLabel("IP address:", information));
    chosen->addWidget(TextLabel5);
    chosen->addStretch(1);
    auto* inside = new QVBoxLayout(information);
    inside->addLayout(chosen);
    inside->addWidget(TreeList6);
    // The stretch gives spare height to the details, while the adapter list is capped at 96
    // pixels.
    layout->addWidget(information, 1);

    btnSave2 = saveButton();
    BtnCancel1 = cancelButton();
    connect(btnSave2, &QPushButton::clicked, this,
            guardedSlot(this, &TNetworkSetup::btnSave2Click));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave2);
    buttons->addWidget(BtnCancel1);
    layout->addLayout(buttons);
    resize(640, 560);
}

// Without an adapter there is nothing to choose: Save, the default button
// that Enter presses, would otherwise store a number that names none.
void TNetworkSetup::FormCreate() {
    // Emptied first, so that filling it again would not append to old rows and break the match
    // with adapters_.
    lbNIC->clear();
    adapters_ = context_.program.networkAdapters();
    for (const NetworkAdapter& adapter : adapters_)
        lbNIC->addItem(adapter.description.isEmpty() ? adapter.name : adapter.description);
    btnSave2->setEnabled(!adapters_.isEmpty());
    if (adapters_.isEmpty())
        return;
    bool isNumber = false;
    const int stored = context_.program.adapterNumber().toInt(&isNumber);
    // The stored number counts from 1 and rows from 0. With three adapters "2" selects row 1,
    // while "0", "7" or a text that is no number selects row 0.
    lbNIC->setCurrentRow(isNumber && stored >= 1 && stored <= adapters_.size() ? stored - 1 : 0);
    // Selecting a row in code sends no itemClicked(), so the details have to be filled in by hand.
    ShowAdapterInfo();
}

void TNetworkSetup::lbNICClick() {
    ShowAdapterInfo();
}

void TNetworkSetup::ShowAdapterInfo() {
    const int line = lbNIC->currentRow();
    // currentRow() is -1 when no row is current, and at() must not be called with an index outside
    // the list.
    if (line < 0 || line >= adapters_.size())
        return;
    const NetworkAdapter& adapter = adapters_.at(line);
    // Asked for anew at each display, whereas the adapter itself is the copy taken when the list
    // was filled.
    const AdapterDetails details = context_.program.networkAdapterDetails(adapter);
    // Most values come from the adapter or its details, but the three WINS rows are fixed: FALSE
    // and two blanks. DNSEnabled is derived, being TRUE as soon as one name server is listed.
    const std::pair<const char*, QString> rows[] = {
        {"Description", adapter.description.isEmpty() ? adapter.name : adapter.description},
        {"AdapterID", adapter.name},
        {"PhysicalAddress", adapter.hardwareAddress},
        {"AdapterType", adapter.type},
        {"DHCPEnabled", yesNo(details.dhcpEnabled)},
        {"DHCPServer", details.dhcpServer},
        {"Gateway", details.gateway},
        {"SubnetMask", adapter.netmask.toString()},
        {"IPAddress", adapter.address.toString()},
        {"OtherIPAddresses", addresses(adapter.otherAddresses)},
        {"LeaseExpires", details.leaseExpires},
        {"LeaseObtained", details.leaseObtained},
        {"UsesWINS", yesNo(false)},
        {"PrimaryWINSServer", {}},
        {"SecondaryWINSServer", {}},
        {"ARPProxy", yesNo(details.arpProxy)},
        {"DNSEnabled", yesNo(!details.nameServers.isEmpty())},
        {"DNSServer", details.nameServers.join(", ")},
    };
    // clear() deletes the old items, and the tree takes ownership of the new ones, so nothing here
    // has to free them.
    TreeList6->clear();
    for (const auto& [name, value] : rows)
        TreeList6->addTopLevelItem(new QTreeWidgetItem(QStringList{name, value}));
    // Shows the same number that Save stores: row 0 appears as 1.
    TextLabel4->setText(QString::number(line + 1));
    TextLabel5->setText(adapter.address.toString());
}

void TNetworkSetup::btnSave2Click() {
    // Without a current row the sum below would be -1 + 1, storing "0", which names no adapter.
    if (lbNIC->currentRow() < 0)
        return;
    context_.program.setAdapterNumber(QString::number(lbNIC->currentRow() + 1));
    reject();
}

} // namespace kelmo
