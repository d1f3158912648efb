/*
 * Checks a message's address fields and subject and gathers the addresses into an envelope.
 * checkMessage() runs parseAddressList() over From, To, Cc and Bcc, then subjectError(), and stops
 * at the first refusal. Addresses stored before a refusal stay in the envelope, so its error must
 * be looked at first.
 */
#include "platform/mail/mail_message.h"

namespace kelmo {
namespace {

bool isControl(QChar c) {
    // This Unicode category holds U+0000 to U+001F and U+007F to U+009F, so tabs and line breaks
    // count.
    return c.category() == QChar::Other_Control;
}

bool refusedInAddress(QChar c) {
    return c.isSpace() || c == u'<' || c == u'>' || isControl(c);
}

// Strips the space character only, unlike trimmed(): a tab or line break at either end stays and
// gets the entry refused instead of vanishing.
QString withoutOuterBlanks(const QString& entry) {
    qsizetype first = 0;
    qsizetype last = entry.size();
    while (first < last && entry[first] == u' ')
        ++first;
    while (last > first && entry[last - 1] == u' ')
        --last;
    return entry.mid(first, last - first);
}

} // namespace

AddressList parseAddressList(const QString& field, const QString& fieldName) {
    AddressList list;
    for (const QString& piece : field.split(u',')) {
        const QString address = withoutOuterBlanks(piece);
        if (address.isEmpty())
            continue;
        if (std::any_of(address.begin(), address.end(), refusedInAddress)) {
            // One bad entry empties the list, so no part of a refused field is used.
            list.addresses.clear();
            list.error = QStringLiteral("Invalid e-mail address in %1").arg(fieldName);
            // A control character is not repeated into the result text.
            if (std::none_of(address.begin(), address.end(), isControl))
                list.error += QStringLiteral(": \"%1\"").arg(address);
            return list;
        }
        list.addresses.append(address);
    }
    return list;
}

QString subjectError(const QString& subject) {
    if (std::any_of(subject.begin(), subject.end(), isControl))
        return QStringLiteral(
            "Invalid Subject: it holds a line break or another control character");
    return {};
}

MailEnvelope checkMessage(const MailMessage& message) {
    MailEnvelope envelope;
    const AddressList from = parseAddressList(message.from, QStringLiteral("From"));
    if (!from.error.isEmpty()) {
        envelope.error = from.error;
        return envelope;
    }
    if (from.addresses.size() != 1) {
        envelope.error = from.addresses.isEmpty()
                             ? QStringLiteral("No sender address in From")
                             : QStringLiteral("Invalid e-mail address in From: more than one");
        return envelope;
    }
    envelope.from = from.addresses.front();
    // The members are references, so the loop's assignment through a const row still fills the
    // envelope's own lists.
    const struct {
        const QString& field;
        const char* name;
        QStringList& addresses;
    } fields[] = {{message.to, "To", envelope.to},
                  {message.cc, "Cc", envelope.cc},
                  {message.bcc, "Bcc", envelope.bcc}};
    for (const auto& field : fields) {
        AddressList list = parseAddressList(field.field, QString::fromLatin1(field.name));
        if (!list.error.isEmpty()) {
            envelope.error = list.error;
            return envelope;
        }
        field.addresses = std::move(list.addresses);
    }
    // Any one of the three fields is enough, so a message with only Bcc passes.
    if (envelope.recipients().isEmpty()) {
        envelope.error = QStringLiteral("No recipient address in To, Cc or Bcc");
        return envelope;
    }
    envelope.error = subjectError(message.subject);
    return envelope;
}

} // namespace kelmo
