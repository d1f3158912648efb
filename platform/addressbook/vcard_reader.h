#pragma once
// vCard files (versions 2.1, 3.0 and 4.0) read into their cards and
// properties: folded lines joined, quoted-printable and character sets of
// the old version decoded, escapes of the newer ones undone. Unknown
// properties are kept; nothing in a card is fatal.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelmo {

struct VCardProperty {
    QByteArray name;                                 // upper case, without its group prefix
    QList<QPair<QByteArray, QByteArray>> parameters; // names upper case
    QString value;                                   // decoded, escapes undone
    // The value's components, for structured values such as N.
    QStringList components;
};

struct VCard {
    QList<VCardProperty> properties;

    // The first property of that name, or nullptr.
    const VCardProperty* first(const QByteArray& name) const;
    QList<const VCardProperty*> all(const QByteArray& name) const;
};

// Hands on each card of the text in order, as soon as it is read, so that
// a book's cards are never all held at once. A card that is never closed
// counts as far as it goes.
void readVCards(const QByteArray& text, const std::function<void(const VCard&)>& take);

} // namespace kelmo
