/*
 * Turns vCard text into contacts and groups and answers lookups by id and by e-mail address.
 * fromVCards() sorts each card into one of the two lists, then index() records positions in them,
 * which the lookups use instead of searching. Ids pass through the same prefix removal in cards
 * and in member lists and are compared case-folded, so that a group's reference finds its contact.
 * The lists must not change after index(), or the positions would point at other entries.
 */
#include "platform/addressbook/address_book.h"

#include "platform/addressbook/vcard_reader.h"
#include "platform/files/whole_file.h"
#include "platform/secrets/private_folder.h"

namespace kelmo {
namespace {

const QString kUuidPrefix = QStringLiteral("urn:uuid:");
const QString kMailtoPrefix = QStringLiteral("mailto:");

QString withoutUuidPrefix(QString reference) {
    reference = reference.trimmed();
    if (reference.startsWith(kUuidPrefix, Qt::CaseInsensitive))
        reference.remove(0, kUuidPrefix.size());
    return reference;
}

// Either property may mark the group; a card with neither, or with another kind, counts as a
// contact.
bool isGroup(const VCard& card) {
    for (const QByteArray& name : {QByteArray("KIND"), QByteArray("X-ADDRESSBOOKSERVER-KIND")}) {
        const VCardProperty* kind = card.first(name);
        if (kind && kind->value.trimmed().compare(u"group", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString displayName(const VCard& card) {
    if (const VCardProperty* formatted = card.first("FN"); formatted && !formatted->value.isEmpty())
        return formatted->value.trimmed();
    if (const VCardProperty* name = card.first("N")) {
        // Family; given; additional; prefixes; suffixes.
        QStringList parts;
        // Puts the components in spoken order: "Doe;Jane;;Dr.;" gives "Dr. Jane Doe". Blank
        // components are skipped, so they leave no double spaces, and a short list is no error.
        for (const int i : {3, 1, 2, 0, 4}) {
            if (i < name->components.size() && !name->components[i].trimmed().isEmpty())
                parts.append(name->components[i].trimmed());
        }
        if (!parts.isEmpty())
            return parts.join(u' ');
    }
    return {};
}

QString firstEmail(const VCard& card) {
    const VCardProperty* email = card.first("EMAIL");
    if (!email)
        return {};
    QString address = email->value.trimmed();
    if (address.startsWith(kMailtoPrefix, Qt::CaseInsensitive))
        address.remove(0, kMailtoPrefix.size());
    return address;
}

QStringList members(const VCard& card) {
    QStringList references;
    for (const QByteArray& name :
         {QByteArray("MEMBER"), QByteArray("X-ADDRESSBOOKSERVER-MEMBER")}) {
        for (const VCardProperty* member : card.all(name)) {
            const QString value = member->value.trimmed();
            // The prefix is rewritten in lower case, "MAILTO:" becoming "mailto:", because
            // memberAddresses() tests for it with case counting. Anything else is taken as a card
            // id.
            references.append(value.startsWith(kMailtoPrefix, Qt::CaseInsensitive)
                                  ? kMailtoPrefix + value.mid(kMailtoPrefix.size())
                                  : withoutUuidPrefix(value));
        }
    }
    return references;
}

// The first position of each id keeps it.
void indexId(QHash<QString, qsizetype>& ids, const QString& id, qsizetype position) {
    // contact() and group() fold the id they look for in the same way; one side without the other
    // would miss ids that hold capitals.
    const QString folded = id.toCaseFolded();
    if (!ids.contains(folded))
        ids.insert(folded, position);
}

} // namespace

std::filesystem::path AddressBook::userFile() {
    return userConfigFolder() / "contacts.vcf";
}

AddressBook AddressBook::load(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = readWholeFile(file);
    return bytes ? fromVCards(QByteArray::fromStdString(*bytes)) : AddressBook();
}

AddressBook AddressBook::fromVCards(const QByteArray& text) {
    AddressBook book;
    int unnamed = 0;
    readVCards(text, [&](const VCard& card) {
        const VCardProperty* uid = card.first("UID");
        QString id = uid ? withoutUuidPrefix(uid->value) : QString();
        // One counter serves contacts and groups: the first card without a UID becomes "#1", the
        // next "#2". These ids follow the order of the cards, so they can change when the file
        // does.
        if (id.isEmpty())
            id = QStringLiteral("#%1").arg(++unnamed);
        QString name = displayName(card);
        if (isGroup(card)) {
            book.groups_.append({id, name, members(card)});
            return;
        }
        const QString email = firstEmail(card);
        // A contact without a name shows its address instead; a group's name stays empty.
        book.contacts_.append({id, name.isEmpty() ? email : name, email});
    });
    // Runs once both lists are complete; before it the lookups find nothing.
    book.index();
    return book;
}

void AddressBook::index() {
    for (qsizetype i = 0; i < contacts_.size(); ++i) {
        indexId(contactIds_, contacts_.at(i).id, i);
        // The address is the key as written, without folding, so a search with other capitals
        // finds nothing.
        if (!contacts_.at(i).email.isEmpty())
            emails_[contacts_.at(i).email].append(i);
    }
    for (qsizetype i = 0; i < groups_.size(); ++i)
        indexId(groupIds_, groups_.at(i).id, i);
}

// The pointer leads into the book's own list and is good only as long as the book is there and
// unchanged.
const Contact* AddressBook::contact(const QString& id) const {
    const auto found = contactIds_.constFind(id.toCaseFolded());
    return found == contactIds_.cend() ? nullptr : &contacts_.at(*found);
}

const ContactGroup* AddressBook::group(const QString& id) const {
    const auto found = groupIds_.constFind(id.toCaseFolded());
    return found == groupIds_.cend() ? nullptr : &groups_.at(*found);
}

QList<const Contact*> AddressBook::contactsWithEmail(const QString& address) const {
    QList<const Contact*> found;
    for (const qsizetype i : emails_.value(address))
        found.append(&contacts_.at(i));
    return found;
}

QStringList AddressBook::memberAddresses(const ContactGroup& group) const {
    QStringList addresses;
    for (const QString& member : group.members) {
        if (member.startsWith(kMailtoPrefix)) {
            // A bare "mailto:" has no address after the prefix and is dropped.
            if (member.size() > kMailtoPrefix.size())
                addresses.append(member.mid(kMailtoPrefix.size()));
        } else if (const Contact* found = contact(member); found && !found->email.isEmpty()) {
            addresses.append(found->email);
        }
    }
    return addresses;
}

} // namespace kelmo
