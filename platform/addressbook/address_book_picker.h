#pragma once
// The "Select Recipients" window: the address book's contacts and groups on
// one side, the To, Cc and Bcc lists on the other. Entries go into the list
// in focus or into the one whose button is pressed; a typed address that
// the book does not know can stand in a list as it is. The window changes
// nothing itself: its caller reads the lists after OK.
#include "platform/addressbook/address_book.h"

#include <QDialog>
#include <array>

class QListWidget;
class QListWidgetItem;

namespace kelmo {

struct Recipient {
    enum class Kind { Contact, Group, Address };
    Kind kind = Kind::Address;
    QString value; // the contact's or group's id, or the address itself

    bool operator==(const Recipient&) const = default;
};

size_t qHash(const Recipient& recipient, size_t seed = 0);

// The addresses a list of recipients stands for, in order: a contact's
// address, a group's members' addresses, an address itself; never an empty
// one.
QStringList recipientAddresses(const AddressBook& book, const QList<Recipient>& recipients);

class AddressBookPicker : public QDialog {
    Q_OBJECT
public:
    enum class Field { To, Cc, Bcc };

    // The book must outlive the window.
    explicit AddressBookPicker(const AddressBook& book, QWidget* parent = nullptr);

    void setRecipients(Field field, const QList<Recipient>& recipients);
    QList<Recipient> recipients(Field field) const;
    void setFocusedField(Field field);
    Field focusedField() const { return focused_; }

    // What the buttons do. The book's selected entries go to the field's
    // list, each once.
    void addSelected(Field field);
    // The selected entries of the list in focus leave it.
    void removeSelected();

    QListWidget* bookList() const { return bookList_; }
    QListWidget* list(Field field) const { return lists_[std::size_t(field)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text(const Recipient& recipient) const;
    QListWidgetItem* item(const Recipient& recipient) const;
    // Each recipient that the list does not hold yet.
    void add(Field field, const QList<Recipient>& recipients);

    const AddressBook& book_;
    QListWidget* bookList_;
    std::array<QListWidget*, 3> lists_{};
    Field focused_ = Field::To;
};

} // namespace kelmo
