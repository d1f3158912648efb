/*
 * Reads a time of day from free text and keeps a line edit in step with the last accepted time.
 * The parser strips a morning or afternoon mark, matches the digits left over and converts to 24
 * hours. The field parses when editing finishes: a good time goes through setTime, which rewrites
 * the text and reports a change, while a bad one brings back the text of the time kept.
 */
#include "platform/scheduler/editors/time_field.h"

#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/scheduler/control/scheduler_dates.h"

#include <QRegularExpression>

namespace kelmo {

namespace {

enum class Half { None, Morning, Afternoon };

// The morning or afternoon mark at the end of the text, in the locale's words
// or in English ("am", "p.m.", "a"); the text before it.
Half takeHalf(QString& text, const QLocale& locale) {
    const QString lower = text.toLower();
    const auto marks = [&](Half half) {
        // The longer marks come first: for "a.m. 7" a bare "a" followed by a full stop would match
        // at the front and leave ".m. 7".
        QStringList words = half == Half::Morning
                                ? QStringList{QStringLiteral("a.m."), QStringLiteral("am"),
                                              QStringLiteral("a")}
                                : QStringList{QStringLiteral("p.m."), QStringLiteral("pm"),
                                              QStringLiteral("p")};
        const QString own = (half == Half::Morning ? locale.amText() : locale.pmText()).toLower();
        // An empty mark must stay out, since every text ends with the empty string: "19:30" would
        // count as morning and then be refused for its hour.
        if (!own.isEmpty())
            words.prepend(own);
        return words;
    };
    for (Half half : {Half::Morning, Half::Afternoon}) {
        for (const QString& mark : marks(half)) {
            if (lower.endsWith(mark)) {
                text = text.left(text.size() - mark.size()).trimmed();
                return half;
            }
            // A mark in front must not run on into another letter, so the start of a longer word
            // is not taken for one.
            if (lower.startsWith(mark) && lower.size() > mark.size() && !lower[mark.size()].isLetter()) {
                text = text.mid(mark.size()).trimmed();
                return half;
            }
        }
    }
    return Half::None;
}

// A time in the 12- or 24-hour form the program uses.
QString displayed(const QTime& time) {
    return QLocale().toString(time, Is24HourTimeFormat() ? QStringLiteral("HH:mm")
                                                         : QStringLiteral("h:mm AP"));
}

} // namespace

std::optional<QTime> timeFromTypedText(const QString& typed, const QLocale& locale) {
    QString text = typed.trimmed();
    const Half half = takeHalf(text, locale);
    // Hours and minutes apart by any non-digit the locales use (":", ".",
    // "h"), or written together ("730", "1930").
    static const QRegularExpression parted(
        QStringLiteral("^(\\d{1,2})(?:\\s*[:.hH]\\s*(\\d{2})(?:\\s*[:.]\\s*(\\d{2}))?)?$"));
    static const QRegularExpression joined(QStringLiteral("^(\\d{1,2})(\\d{2})$"));
    // A bare hour such as "7" matches here with no minutes. "730" does not, and the joined form
    // splits it into 7 and 30, because its last two digits must be the minutes.
    QRegularExpressionMatch match = parted.match(text);
    if (!match.hasMatch())
        match = joined.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    // An absent group is an empty string, which toInt turns into 0; the joined form has no third
    // group at all.
    const int second = match.captured(3).toInt();
    if (half != Half::None) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 7 PM gives 19.
        hour = hour % 12 + (half == Half::Afternoon ? 12 : 0);
    }
    // Events hold whole minutes: seconds typed must still make a time.
    if (!QTime(hour, minute, second).isValid())
        return std::nullopt;
    return QTime(hour, minute);
}

TimeField::TimeField(QWidget* parent) : QLineEdit(parent) {
    setText(shown());
    connect(this, &QLineEdit::editingFinished, this, guardedSlot([this] { commit(); }));
}

QString TimeField::shown() const {
    return displayed(time_);
}

void TimeField::setTime(const QTime& time) {
    const bool changed = time != time_;
    time_ = time;
    // The text is rewritten even when the time is the same, so "0730" typed over 07:30 still takes
    // the program's form. The signal comes last, when time and text already agree.
    setText(shown());
    if (changed)
        emit timeChanged(time_);
}

bool TimeField::commit() {
    // Untouched text needs no parsing, and finishing an edit twice does no harm.
    if (text() == shown())
        return true;
    if (const std::optional<QTime> typed = timeFromTypedText(text())) {
        setTime(*typed);
        return true;
    }
    const QString refused = text();
    // Restored before the message opens: the message can take the focus and so finish the edit
    // again, and that inner commit then finds the shown text and returns at once.
    setText(shown());
    // Both places are filled in one call, so a "%2" within the typed text is not replaced in turn.
    ask().showMessage(QStringLiteral("\"%1\" is not a time of day. Type a time such as %2.")
                          .arg(refused, displayed(QTime(19, 30))));
    return false;
}

} // namespace kelmo
