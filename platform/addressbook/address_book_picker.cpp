/*
 * Shows the book beside three recipient lists and moves entries between them. Each list item
 * carries its recipient's kind and value as data, and the lists themselves are the only store:
 * recipients() rebuilds the values from the items, never from the text shown. Filling a list goes
 * through add(), which keeps out empty and repeated entries. focused_ ties the parts together: the
 * event filter and addSelected() set it, and double clicks and Remove act on the list it names.
 */
#include "platform/addressbook/address_book_picker.h"

#include "platform/app/guarded_slot.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

namespace kelmo {
namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kValueRole = Qt::UserRole + 1;

Recipient recipientOf(const QListWidgetItem* item) {
    return {Recipient::Kind(item->data(kKindRole).toInt()), item->data(kValueRole).toString()};
}

} // namespace

// Covers the same two fields as operator==, as QSet needs: equal recipients must give equal
// hashes.
size_t qHash(const Recipient& recipient, size_t seed) {
    return qHashMulti(seed, static_cast<int>(recipient.kind), recipient.value);
}

QStringList recipientAddresses(const AddressBook& book, const QList<Recipient>& recipients) {
    QStringList addresses;
    for (const Recipient& recipient : recipients) {
        switch (recipient.kind) {
        case Recipient::Kind::Contact:
            // A contact or group that has left the book since it was chosen adds nothing. Repeats
            // are kept: a contact listed alone and again through its group gives its address
            // twice.
            if (const Contact* contact = book.contact(recipient.value);
                contact && !contact->email.isEmpty())
                addresses.append(contact->email);
            break;
        case Recipient::Kind::Group:
            if (const ContactGroup* group = book.group(recipient.value))
                addresses += book.memberAddresses(*group);
            break;
        case Recipient::Kind::Address:
            if (!recipient.value.isEmpty())
                addresses.append(recipient.value);
            break;
        }
    }
    return addresses;
}

AddressBookPicker::AddressBookPicker(const AddressBook& book, QWidget* parent)
    : QDialog(parent), book_(book), bookList_(new QListWidget(this)) {
    setObjectName("AddressBookDlg");
    setWindowTitle(tr("Select Recipients"));
    bookList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const Contact& contact : book.contacts())
        bookList_->addItem(item({Recipient::Kind::Contact, contact.id}));
    for (const ContactGroup& group : book.groups())
        bookList_->addItem(item({Recipient::Kind::Group, group.id}));
    connect(bookList_, &QListWidget::itemDoubleClicked, this, [this] { addSelected(focused_); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Address book:"), this), 0, 0);
    layout->addWidget(bookList_, 1, 0, 3, 1);
    layout->addWidget(new QLabel(tr("Recipients:"), this), 0, 1, 1, 2);
    // In the order of Field, since the loop turns the index into the field; the titles also become
    // the object names of the lists and, after "Add", of the buttons.
    const char* titles[] = {"To", "Cc", "Bcc"};
    for (int i = 0; i < 3; ++i) {
        // Captured by value below, so each button keeps its own field after the loop has moved on.
        const Field field = Field(i);
        auto* button = new QPushButton(tr("%1 ->").arg(titles[i]), this);
        button->setObjectName(QStringLiteral("Add%1").arg(titles[i]));
        connect(button, &QPushButton::clicked, this,
                guardedSlot([this, field] { addSelected(field); }));
        lists_[i] = new QListWidget(this);
        lists_[i]->setObjectName(titles[i]);
        lists_[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Lets eventFilter() see the list gain focus. A press on Remove moves the focus to the
        // button, yet focused_ still names the list last used.
        lists_[i]->installEventFilter(this);
        // Field i takes grid row i + 1, below the labels in row 0; the book list spans the same
        // rows 1 to 3.
        layout->addWidget(button, i + 1, 1, Qt::AlignTop);
        layout->addWidget(lists_[i], i + 1, 2);
    }
    auto* remove = new QPushButton(tr("Remove"), this);
    remove->setObjectName("Remove");
    connect(remove, &QPushButton::clicked, this,
            guardedSlot(this, &AddressBookPicker::removeSelected));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The action role neither accepts nor rejects, so Remove leaves the window open.
    buttons->addButton(remove, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 4, 0, 1, 3);
    resize(560, 420);
}

void AddressBookPicker::setRecipients(Field field, const QList<Recipient>& recipients) {
    // Emptied first, so add() compares the new recipients only with one another.
    list(field)->clear();
    add(field, recipients);
}

QList<Recipient> AddressBookPicker::recipients(Field field) const {
    QList<Recipient> recipients;
    for (int row = 0; row < list(field)->count(); ++row)
        recipients.append(recipientOf(list(field)->item(row)));
    return recipients;
}

void AddressBookPicker::setFocusedField(Field field) {
    // Set directly as well, because the focus event may come only once the window is shown and
    // active.
    focused_ = field;
    list(field)->setFocus();
}

void AddressBookPicker::addSelected(Field field) {
    QList<Recipient> selected;
    // Walks the rows instead of asking for the selected items, whose order Qt does not promise;
    // the entries are added in book order.
    for (int row = 0; row < bookList_->count(); ++row) {
        if (bookList_->item(row)->isSelected())
            selected.append(recipientOf(bookList_->item(row)));
    }
    add(field, selected);
    // Remove and the next double click now act on the list just filled.
    focused_ = field;
}

void AddressBookPicker::removeSelected() {
    QListWidget* focusedList = list(focused_);
    // takeItem() gives the item up without destroying it, so it is deleted here. The row is looked
    // up anew each time, as earlier removals shift the rows; the loop runs over a separate list of
    // the selected items.
    for (QListWidgetItem* selected : focusedList->selectedItems())
        delete focusedList->takeItem(focusedList->row(selected));
}

bool AddressBookPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < 3; ++i) {
            if (watched == lists_[i])
                focused_ = Field(i);
        }
    }
    // The event is only watched, and passed on so that the list still handles its focus.
    return QDialog::eventFilter(watched, event);
}

void AddressBookPicker::add(Field field, const QList<Recipient>& recipients) {
    const QList<Recipient> listed = this->recipients(field);
    QSet<Recipient> held(listed.begin(), listed.end());
    for (const Recipient& recipient : recipients) {
        // The kind counts too: a typed address and a contact with that same address are two
        // recipients, and both may stand in one list.
        if (recipient.value.isEmpty() || held.contains(recipient))
            continue;
        // Catches repeats within the recipients passed in, not just those already listed.
        held.insert(recipient);
        list(field)->addItem(item(recipient));
    }
}

QString AddressBookPicker::text(const Recipient& recipient) const {
    if (recipient.kind == Recipient::Kind::Contact) {
        if (const Contact* contact = book_.contact(recipient.value)) {
            // The address is left out when there is none or when it already serves as the name,
            // which would show it twice.
            return contact->email.isEmpty() || contact->name == contact->email
                       ? contact->name
                       : QStringLiteral("%1 <%2>").arg(contact->name, contact->email);
        }
    }
    if (recipient.kind == Recipient::Kind::Group) {
        if (const ContactGroup* group = book_.group(recipient.value))
            return tr("%1 (group)").arg(group->name);
    }
    // Reached by typed addresses and by ids the book does not know, which show as they are.
    return recipient.value;
}

QListWidgetItem* AddressBookPicker::item(const Recipient& recipient) const {
    // Has no owner until the caller puts it in a list, which then deletes it.
    auto* item = new QListWidgetItem(text(recipient));
    item->setData(kKindRole, int(recipient.kind));
    item->setData(kValueRole, recipient.value);
    return item;
}

} // namespace kelmo
