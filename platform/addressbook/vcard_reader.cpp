#include "platform/addressbook/vcard_reader.h"

#include <QStringDecoder>
#include <cctype>
#include <optional>

namespace kelmo {
namespace {

// Physical lines to logical ones: a line that starts with a blank or a tab
// continues the previous one; a quoted-printable value that ends in "="
// (the old version's soft line break) goes on in the next line.
QList<QByteArray> unfold(const QByteArray& text) {
    QList<QByteArray> lines;
    bool softBreak = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!lines.isEmpty() && (softBreak || line.startsWith(' ') || line.startsWith('\t'))) {
            lines.back() += softBreak ? line : line.mid(1);
        } else {
            lines.append(line);
        }
        const QByteArray& current = lines.back();
        softBreak = current.endsWith('=') && current.toUpper().contains("QUOTED-PRINTABLE");
        if (softBreak)
            lines.back().chop(1);
    }
    return lines;
}

QByteArray decodeQuotedPrintable(const QByteArray& value) {
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QByteArray hex = value.mid(i + 1, 2);
        if (value[i] == '=' && hex.size() == 2 && std::isxdigit(static_cast<uchar>(hex[0])) &&
            std::isxdigit(static_cast<uchar>(hex[1]))) {
            bytes += QByteArray::fromHex(hex);
            i += 2;
        } else {
            bytes += value[i];
        }
    }
    return bytes;
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset) {
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// Splits at unescaped separators (none for a null separator) and undoes
// the escapes of each piece.
QStringList splitEscaped(const QString& value, QChar separator = QChar()) {
    QStringList pieces{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            pieces.back() += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else if (!separator.isNull() && c == separator) {
            pieces.append(QString());
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

std::optional<VCardProperty> parseProperty(const QByteArray& line) {
    // The value starts after the first colon outside a quoted parameter.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    if (colon <= 0)
        return std::nullopt;
    const QList<QByteArray> head = line.left(colon).split(';');
    VCardProperty property;
    property.name = head.front().mid(head.front().lastIndexOf('.') + 1).trimmed().toUpper();
    QByteArray encoding;
    QByteArray charset;
    for (qsizetype i = 1; i < head.size(); ++i) {
        const qsizetype equals = head[i].indexOf('=');
        QByteArray name = (equals < 0 ? head[i] : head[i].left(equals)).trimmed().toUpper();
        QByteArray value = equals < 0 ? QByteArray() : head[i].mid(equals + 1).trimmed();
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        if (equals < 0 && name == "QUOTED-PRINTABLE") { // the old version's bare form
            name = "ENCODING";
            value = "QUOTED-PRINTABLE";
        }
        if (name == "ENCODING")
            encoding = value.toUpper();
        if (name == "CHARSET")
            charset = value;
        property.parameters.append({name, value});
    }
    QByteArray raw = line.mid(colon + 1);
    if (encoding == "QUOTED-PRINTABLE")
        raw = decodeQuotedPrintable(raw);
    const QString text = decodeText(raw, charset);
    property.components = splitEscaped(text, u';');
    property.value = splitEscaped(text).front();
    return property;
}

} // namespace

const VCardProperty* VCard::first(const QByteArray& name) const {
    for (const VCardProperty& property : properties) {
        if (property.name == name)
            return &property;
    }
    return nullptr;
}

QList<const VCardProperty*> VCard::all(const QByteArray& name) const {
    QList<const VCardProperty*> found;
    for (const VCardProperty& property : properties) {
        if (property.name == name)
            found.append(&property);
    }
    return found;
}

QList<VCard> readVCards(const QByteArray& text) {
    QList<VCard> cards;
    int depth = 0; // cards inside a card (the old AGENT property) are skipped
    for (const QByteArray& line : unfold(text)) {
        const std::optional<VCardProperty> property = parseProperty(line);
        if (!property)
            continue;
        const bool card = property->value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0;
        if (property->name == "BEGIN" && card) {
            if (depth++ == 0)
                cards.append(VCard());
        } else if (property->name == "END" && card) {
            depth = std::max(0, depth - 1);
        } else if (depth == 1) {
            cards.back().properties.append(*property);
        }
    }
    return cards;
}

} // namespace kelmo
