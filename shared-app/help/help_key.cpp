/*
 * Filters the whole application's events for F1 and opens the guide page found for the window,
 * walking up through the windows that own it.
 */
#include "shared-app/help/help_key.h"

#include "platform/app/application.h"
#include "shared-app/help/help_commands.h"
#include "shared-app/help/help_pages.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace kelmo {

HelpKey::HelpKey(QString helpFile, QString programPage, QWidget* mainWindow)
    : QObject(mainWindow), helpFile_(std::move(helpFile)), programPage_(std::move(programPage)) {
    QCoreApplication::instance()->installEventFilter(this);
}

QString HelpKey::pageFor(const QWidget* window) const {
    for (const QWidget* w = window; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString page = helpPageOfWindow(w->objectName());
        if (!page.isEmpty())
            return page;
    }
    return programPage_;
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    // An application filter sees events of every object; Qt hands a key press to the native window
    // object before the widget, so only widgets count.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        !watched->isWidgetType())
        return false;
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    Application::guarded([&] { openHelp(helpFile_, pageFor(window)); });
    // The press ends here and does not travel on to parent widgets, which would open the page
    // again.
    return true;
}

} // namespace kelmo
