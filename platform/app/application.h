#pragma once
// The application object: an exception that an event handler does not catch
// is shown in the standard error box with its text, and the program goes on.
// SilentAbort ends a handler without a message.
#include <QApplication>
#include <exception>
#include <functional>
#include <optional>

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

    // Whether a user can answer a box: not on the offscreen or minimal platform.
    static bool interactive();
    // A message that ends the program: on standard error, and in the plain
    // message box when a user can answer it.
    static void showFinalMessage(const QString& text);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception as the standard error box does; SilentAbort shows nothing.
    static void showException(std::exception_ptr error);
    // The text the standard error box shows for the exception; none for SilentAbort.
    static std::optional<QString> errorMessage(std::exception_ptr error);
    // Runs a handler outside the event delivery (a creation handler, for
    // example) with the same treatment of an escaping exception.
    static void guarded(const std::function<void()>& handler);
};

} // namespace kelmo
