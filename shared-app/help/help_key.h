#pragma once
// F1 anywhere in the program. The Help button's shortcut works only while
// the ribbon shows the Help tab, and a modal window shuts the main window
// off, so the key is caught for the whole application. It opens the guide's
// page about the window in front, or about the window that opened it (a
// colour chooser of the Labels window opens the page on labels), and else
// the program's own page.
#include <QObject>
#include <QString>

class QWidget;

namespace kelmo {

class HelpKey : public QObject {
public:
    // Lives as long as the main window.
    HelpKey(QString helpFile, QString programPage, QWidget* mainWindow);

    // The page for F1 pressed in the window.
    QString pageFor(const QWidget* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString helpFile_;
    QString programPage_;
};

} // namespace kelmo
