/*
 * Measures and draws a tool button in one of three looks. setLook switches the style, icon size
 * and size policy, while sizeFor works out the size for a look without switching to it, so that
 * looks can be compared before one is chosen. Drawing and measuring both take their text from
 * shownCaption, which leaves text() alone and caches the two-line form until the caption, font or
 * style changes.
 */
#include "platform/widgets/ribbon_button.h"

#include <QEvent>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <algorithm>

namespace kelmo {
namespace {

constexpr QSize kLargeIcon(32, 32);
constexpr QSize kSmallIcon(16, 16);
// Between the icon and the caption, as the style lays them out.
constexpr int kIconGap = 4;

int captionWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.size(Qt::TextShowMnemonic, text).width();
}

// The caption broken at the blank that makes the wider of its two lines
// narrowest; a caption of one word stays on one line.
QString inTwoLines(const QFontMetrics& metrics, const QString& caption) {
    QString best = caption;
    int bestWidth = captionWidth(metrics, caption);
    for (qsizetype blank = caption.indexOf(' '); blank > 0;
         blank = caption.indexOf(' ', blank + 1)) {
        // With letters of equal width, "Save all files" is 14 wide; the first blank gives max(4,
        // 9) = 9 and the second max(8, 5) = 8, so it becomes "Save all" over "files". On a tie the
        // earlier break stays.
        const int width = std::max(captionWidth(metrics, caption.left(blank)),
                                   captionWidth(metrics, caption.mid(blank + 1)));
        if (width < bestWidth) {
            bestWidth = width;
            best = caption.left(blank) + '\n' + caption.mid(blank + 1);
        }
    }
    return best;
}

// The caption as a hint shows it: without the mnemonic marks.
QString plainCaption(QString caption) {
    // A doubled ampersand stands for a real one, so it is set aside as \x01 while the single marks
    // are removed: "&Cut && paste" becomes "Cut & paste".
    caption.replace("&&", QStringLiteral("\x01"));
    caption.remove('&');
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

} // namespace

RibbonButton::RibbonButton(const QString& name, const QString& caption, Size size, QWidget* parent)
    : QToolButton(parent), size_(size), look_(size == Size::Large ? Look::Large : Look::Small) {
    setObjectName(name);
    setText(caption);
    setToolTip(plainCaption(caption));
    setAutoRaise(true);
    setLook(look_);
}

QMenu* RibbonButton::dropDown() {
    if (!menu()) {
        setMenu(new QMenu(this));
        setPopupMode(QToolButton::InstantPopup);
    }
    return menu();
}

void RibbonButton::setLook(Look look) {
    look_ = look;
    const bool small = look == Look::Small;
    setToolButtonStyle(small ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    setIconSize(small ? kSmallIcon : kLargeIcon);
    // A small button may grow in width, a large one in height.
    setSizePolicy(small ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                  small ? QSizePolicy::Preferred : QSizePolicy::Expanding);
    updateGeometry();
    update();
}

QString RibbonButton::shownCaption(Look look) const {
    if (look != Look::LargeTwoLines)
        return text();
    // The caption itself is the cache key, so a changed text() is noticed here without a call from
    // setText.
    if (twoLinesOf_ != text()) {
        twoLinesOf_ = text();
        twoLines_ = inTwoLines(fontMetrics(), text());
    }
    return twoLines_;
}

void RibbonButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The break was chosen by measured widths, which a new font or style can change; the
        // cleared key makes shownCaption measure again.
        twoLinesOf_.clear();
        twoLines_.clear();
    }
    QToolButton::changeEvent(event);
}

void RibbonButton::initStyleOption(QStyleOptionToolButton* option) const {
    QToolButton::initStyleOption(option);
    option->text = shownCaption(look_);
}

// As the tool button measures itself, for the caption of the look; a button
// with a menu keeps room for its arrow beside a caption.
QSize RibbonButton::sizeFor(Look look) const {
    // Polishing can change the font, so it has to come before the option takes its font metrics.
    ensurePolished();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const bool small = look == Look::Small;
    // initStyleOption filled the option for the current look_; style, icon size and text are
    // replaced by those of the look asked for.
    option.toolButtonStyle = small ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon;
    option.iconSize = small ? kSmallIcon : kLargeIcon;
    option.text = shownCaption(look);
    const QFontMetrics& metrics = option.fontMetrics;
    QSize caption = metrics.size(Qt::TextShowMnemonic, option.text);
    caption.rwidth() += 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    QSize content = option.iconSize;
    if (small) {
        // A caption 50 wide and 14 high, blanks included, makes a small button's content 16 + 4 +
        // 50 = 70 by 16, and a large one's 50 by 32 + 4 + 14 = 50.
        content.rwidth() += kIconGap + caption.width();
        content.setHeight(std::max(content.height(), caption.height()));
    } else {
        content.rheight() += kIconGap + caption.height();
        content.setWidth(std::max(content.width(), caption.width()));
    }
    option.rect.setSize(content);
    if (small && menu())
        content.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this);
}

QSize RibbonButton::sizeHint() const {
    return sizeFor(look_);
}

} // namespace kelmo
