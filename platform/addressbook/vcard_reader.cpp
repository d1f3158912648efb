#include "platform/addressbook/vcard_reader.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <utility>

namespace kelmo {
namespace {

// The position of the colon that ends a property's name and parameters: the
// first outside a quoted parameter value, searched from `from` with the
// quoting state that the text before it left.
qsizetype valueColon(QByteArrayView line, qsizetype from, bool& quoted) {
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// The text between the separators, empty pieces included.
QList<QByteArrayView> pieces(QByteArrayView text, char separator) {
    QList<QByteArrayView> found;
    for (qsizetype from = 0;;) {
        const qsizetype end = text.indexOf(separator, from);
        found.append(text.sliced(from, (end < 0 ? text.size() : end) - from));
        if (end < 0)
            return found;
        from = end + 1;
    }
}

// A property's name and parameters, the text before the colon of its value.
struct PropertyHead {
    QByteArray name; // upper case, without its group prefix
    QList<QPair<QByteArray, QByteArray>> parameters;
    QByteArray encoding; // upper case
    QByteArray charset;
};

PropertyHead parseHead(QByteArrayView text) {
    const QList<QByteArrayView> head = pieces(text, ';');
    PropertyHead parsed;
    parsed.name =
        head.front().sliced(head.front().lastIndexOf('.') + 1).trimmed().toByteArray().toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        const qsizetype equals = head[i].indexOf('=');
        QByteArray name =
            (equals < 0 ? head[i] : head[i].first(equals)).trimmed().toByteArray().toUpper();
        QByteArrayView value = equals < 0 ? QByteArrayView() : head[i].sliced(equals + 1).trimmed();
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.sliced(1, value.size() - 2);
        if (equals < 0 && name == "QUOTED-PRINTABLE") { // the old version's bare form
            name = "ENCODING";
            value = "QUOTED-PRINTABLE";
        }
        if (name == "ENCODING")
            parsed.encoding = value.toByteArray().toUpper();
        if (name == "CHARSET")
            parsed.charset = value.toByteArray();
        parsed.parameters.append({name, value.toByteArray()});
    }
    return parsed;
}

bool isQuotedPrintable(const PropertyHead& head) {
    return head.encoding == "QUOTED-PRINTABLE";
}

// A logical line as its physical lines join. Whether its value is
// quoted-printable is settled by its parameters, once the colon after them
// has come; every byte is looked at once, however many lines it spans.
class LogicalLine {
public:
    // Its bytes are kept for the next line.
    void start(QByteArrayView first) {
        text_.truncate(0);
        scanned_ = 0;
        quoted_ = false;
        colon_ = -1;
        quotedPrintable_ = false;
        append(first);
    }
    void append(QByteArrayView more) {
        text_.append(more);
        scan();
    }
    // A quoted-printable value that ends in "=" goes on in the next line;
    // the "=" is no part of it.
    bool takeSoftBreak() {
        if (!quotedPrintable_ || !text_.endsWith('='))
            return false;
        text_.chop(1);
        return true;
    }
    const QByteArray& text() const { return text_; }

private:
    void scan() {
        if (colon_ >= 0)
            return;
        colon_ = valueColon(text_, scanned_, quoted_);
        scanned_ = text_.size();
        if (colon_ >= 0)
            quotedPrintable_ = isQuotedPrintable(parseHead(QByteArrayView(text_).first(colon_)));
    }

    QByteArray text_;
    qsizetype scanned_ = 0;
    bool quoted_ = false;
    qsizetype colon_ = -1;
    bool quotedPrintable_ = false;
};

// Physical lines to logical ones, each handed on as soon as it is whole: a
// line that starts with a blank or a tab continues the previous one; a
// quoted-printable value that ends in "=" (the old version's soft line
// break) goes on in the next line.
void forEachLogicalLine(const QByteArray& text,
                        const std::function<void(const QByteArray&)>& take) {
    LogicalLine current;
    bool started = false;
    bool softBreak = false;
    for (QByteArrayView rest(text);;) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        if (started && softBreak) {
            current.append(line);
        } else if (started && (line.startsWith(' ') || line.startsWith('\t'))) {
            current.append(line.sliced(1));
        } else {
            if (started)
                take(current.text());
            current.start(line);
            started = true;
        }
        softBreak = current.takeSoftBreak();
        if (end < 0)
            break;
        rest = rest.sliced(end + 1);
    }
    take(current.text());
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView value) {
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size()) {
            const int high = hexValue(value[i + 1]);
            const int low = hexValue(value[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high << 4 | low);
                i += 2;
                continue;
            }
        }
        bytes += value[i];
    }
    return bytes;
}

QString decodeText(QByteArrayView bytes, const QByteArray& charset) {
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
    if (!value.contains(u'\\'))
        return separator.isNull() ? QStringList{value} : value.split(separator);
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

std::optional<VCardProperty> parseProperty(QByteArrayView line) {
    bool quoted = false;
    const qsizetype colon = valueColon(line, 0, quoted);
    if (colon <= 0)
        return std::nullopt;
    PropertyHead head = parseHead(line.first(colon));
    const QByteArrayView raw = line.sliced(colon + 1);
    const QString text = isQuotedPrintable(head)
                             ? decodeText(decodeQuotedPrintable(raw), head.charset)
                             : decodeText(raw, head.charset);
    VCardProperty property;
    property.name = std::move(head.name);
    property.parameters = std::move(head.parameters);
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

void readVCards(const QByteArray& text, const std::function<void(const VCard&)>& take) {
    VCard card;
    int depth = 0; // cards inside a card (the old AGENT property) are skipped
    forEachLogicalLine(text, [&](const QByteArray& line) {
        std::optional<VCardProperty> property = parseProperty(line);
        if (!property)
            return;
        const bool isCard = property->value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0;
        if (property->name == "BEGIN" && isCard) {
            ++depth;
        } else if (property->name == "END" && isCard) {
            if (depth == 1)
                take(std::exchange(card, VCard()));
            depth = std::max(0, depth - 1);
        } else if (depth == 1) {
            card.properties.append(std::move(*property));
        }
    });
    if (depth > 0)
        take(card);
}

} // namespace kelmo
