#pragma once
// The user's address book: the contacts and contact groups of a vCard file
// in the user's configuration folder. A contact offers its first e-mail
// address; a group lists its members by their cards' UID, or by a plain
// "mailto:" address. No file is an empty book.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace kelmo {

struct Contact {
    QString id; // the card's UID, or a number of our own for a card without one
    QString name;
    QString email; // empty for a contact without an address
};

struct ContactGroup {
    QString id;
    QString name;
    QStringList members; // contact ids, or "mailto:" addresses
};

class AddressBook {
public:
    // The book of the current user.
    static std::filesystem::path userFile();
    // Throws FileError when the file exists but cannot be read.
    static AddressBook load(const std::filesystem::path& file);
    static AddressBook fromVCards(const QByteArray& text);

    const QList<Contact>& contacts() const { return contacts_; }
    const QList<ContactGroup>& groups() const { return groups_; }
    const Contact* contact(const QString& id) const;
    const ContactGroup* group(const QString& id) const;
    // Contacts whose address is exactly this one, in book order.
    QList<const Contact*> contactsWithEmail(const QString& address) const;
    // The non-empty addresses of the group's members, in member order;
    // members that are not in the book add nothing.
    QStringList memberAddresses(const ContactGroup& group) const;

private:
    void index();

    QList<Contact> contacts_;
    QList<ContactGroup> groups_;
    // Positions of the first contact and group of each id (case-folded), and
    // of every contact of each address: a window that shows a book of
    // thousands looks each one up.
    QHash<QString, qsizetype> contactIds_;
    QHash<QString, qsizetype> groupIds_;
    QHash<QString, QList<qsizetype>> emails_;
};

} // namespace kelmo
