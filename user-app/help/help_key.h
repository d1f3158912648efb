#pragma once
// F1 in a secondary window: the Help command's shortcut lives on the main
// window, which a modal window shuts off, so the key is caught for the whole
// application. It opens the guide's page about the window in front, or about
// the window that opened it (a colour chooser of the Labels window opens the
// page on labels), and else the program's own page.
#include <QObject>
#include <QString>

class QWidget;

namespace kelmo {

class HelpKey : public QObject {
public:
    // The main window keeps its own F1, the Help command.
    HelpKey(QString helpFile, QString programPage, QWidget* mainWindow);

    // The page for F1 pressed in the window.
    QString pageFor(const QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString helpFile_;
    QString programPage_;
    QWidget* mainWindow_;
};

} // namespace kelmo
