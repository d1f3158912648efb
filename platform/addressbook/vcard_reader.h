#pragma once
// vCard files (versions 2.1, 3.0 and 4.0) read into their cards and
// properties: folded lines joined, quoted-printable and character sets of
// the old version decoded, escapes of the newer ones undone. Unknown
// properties are kept; nothing in a card is fatal.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

QList<VCard> readVCards(const QByteArray& text);

} // namespace kelmo
