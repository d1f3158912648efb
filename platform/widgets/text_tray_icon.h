#pragma once
// A tray icon that shows a short text (the day of the month) drawn into its
// picture, with a hint, a pop-up menu and minimising to the tray: when its
// window is minimised, the window is hidden and minimizeToTray() is emitted.
// Where the desktop has no tray the icon stays invisible and a minimised
// window is left minimised, so it can always be brought back.
#include <QIcon>
#include <QObject>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace kelmo {

class TextTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TextTrayIcon(QWidget* window);

    void setHint(const QString& hint);
    QString hint() const;
    void setText(const QString& text);
    QString text() const { return text_; }
    void setMenu(QMenu* menu);
    void setMinimizeToTray(bool on) { minimizeToTray_ = on; }
    void show();
    // Whether the icon is in a tray, where a hidden window can be brought
    // back from; false on a desktop without a tray.
    bool holdsWindow() const;

    // Whether the desktop has a tray. Tests say so in its place; nullopt asks
    // the desktop again.
    static bool systemTrayAvailable();
    static void overrideSystemTray(std::optional<bool> available);

    static QIcon iconWithText(const QString& text);

signals:
    void minimizeToTray();
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QSystemTrayIcon* icon_;
    QString text_;
    bool minimizeToTray_ = true;
};

} // namespace kelmo
