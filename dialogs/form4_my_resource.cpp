/*
 * Takes a new network name, checks it and has the program store it. Save is disabled until the
 * user types or takes the computer name; it then asks the server state, the names already used and
 * the network rules in turn, and the first refusal shows a message and keeps the window open. A
 * stored name closes the window.
 */
#include "dialogs/form4_my_resource.h"

#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/text/code_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmo {

TForm4::TForm4(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form4", "My Resource", parent), context_(context) {
    auto* label = new QLabel("New name:", this);
    label->setObjectName("TextLabel1");
    TextEdit1 = new QLineEdit(this);
    TextEdit1->setObjectName("TextEdit1");
    TextEdit1->setMaxLength(kMaxNameLength);
    // textEdited fires for typing but not for setText, so filling the field from code leaves Save
    // disabled.
    connect(TextEdit1, &QLineEdit::textEdited, this, &TForm4::TextEdit1Editing);

    btnSave2 = saveButton();
    btnSave2->setEnabled(false);
    BtnCancel1 = cancelButton();
    Button1 = namedButton("Computer name", "Button1");
    connect(btnSave2, &QPushButton::clicked, this, guardedSlot(this, &TForm4::btnSave2Click));
    connect(Button1, &QPushButton::clicked, this, guardedSlot(this, &TForm4::Button1Click));

    auto* name = new QHBoxLayout;
    name->addWidget(label);
    name->addWidget(TextEdit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(btnSave2);
    buttons->addWidget(BtnCancel1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addLayout(buttons);
    resize(360, 110);
}

void TForm4::TextEdit1Editing() {
    btnSave2->setEnabled(true);
}

void TForm4::Button1Click() {
    // A host name longer than kMaxNameLength is cut by the field to its first 25 characters.
    // setText gives no textEdited signal, so Save has to be enabled here directly.
    TextEdit1->setText(context_.program.hostName());
    btnSave2->setEnabled(true);
}

QString TForm4::serverStateRefusal() const {
    const QString state = context_.serverState.serverStateText();
    // The state is recognised only by its exact wording: a text changed where it is set must be
    // changed here too, or the refusal no longer comes.
    if (state == "The KelmoManager is correcting the Calendar, please wait...")
        return "Sorry, the KelmoManager is correcting the Calendar, you can view the resource "
               "name, but not make changes.";
    if (state == "If the KelmoServer is offline, you can view the KelmoCalendar, but not make "
                 "changes.")
        return "Sorry, the KelmoManager is offline, you can view the resource name, but not make "
               "changes.";
    return {};
}

// A name that differs from another user's only in case is refused too: the
// calendar files and the manager's registration take the two for one user.
void TForm4::btnSave2Click() {
    if (const QString refusal = serverStateRefusal(); !refusal.isEmpty()) {
        ask().showMessage(refusal);
        TextEdit1->setText(toQString(context_.program.myName()));
        return;
    }
    const std::string name = toCodePage(TextEdit1->text());
    if (name.empty() || context_.calendars.resourceNameTaken(name)) {
        ask().showMessage(
            "An resource with that name already exists. Please try a different name.");
        return;
    }
    if (!context_.program.usableAsNetworkName(name)) {
        ask().showMessage(
            "Sorry, this name cannot be used on the network. Please try a different name.");
        return;
    }
    try {
        context_.program.storeNetworkName(name);
    } catch (const std::exception& error) {
        ask().showError(QString::fromLocal8Bit(error.what()));
        return;
    }
    // Closes with the Rejected result although the name is stored, so the result does not tell a
    // caller that it was saved.
    reject();
}

} // namespace kelmo
