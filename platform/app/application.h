#pragma once
// The application object: an exception that an event handler does not catch
// is shown in the standard error box with its text, and the program goes on.
// SilentAbort ends a handler without a message.
#include <QApplication>
#include <exception>
#include <functional>

namespace kelmo {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The application title: the caption of the plain message and error boxes.
    static void setTitle(const QString& title);
    static QString title();
    // Whether the program entry shows the main window at start; a main window
    // that starts in the tray switches it off in its creation handler.
    static void setShowMainForm(bool show);
    static bool showMainForm();
    // Whether a screen shows the windows, so that someone can answer a box:
    // not on the offscreen or minimal platform.
    static bool interactive();

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception as the standard error box does; SilentAbort shows nothing.
    static void showException(std::exception_ptr error);
    // Runs a handler outside the event delivery (a creation handler, for
    // example) with the same treatment of an escaping exception.
    static void guarded(const std::function<void()>& handler);
};

} // namespace kelmo
