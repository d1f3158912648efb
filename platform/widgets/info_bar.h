#pragma once
// A bar of information above a view, as desktops show one: an icon and the
// text in a tinted, rounded frame. It has no close button: its owner shows it
// while what it says holds and hides it after, by an empty text.
#include <QFrame>

class QLabel;

namespace kelmo {

class InfoBar : public QFrame {
    Q_OBJECT
public:
    explicit InfoBar(QWidget* parent = nullptr);

    QString text() const;
    // Shows the bar with the text; an empty text hides it.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_;
};

} // namespace kelmo
