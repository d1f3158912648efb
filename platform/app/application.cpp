#include "platform/app/application.h"

#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/text/code_page.h"

#include <cstdio>

namespace kelmo {
namespace {

// The standard error box adds a full stop to a message whose last character
// comes after '.' in the character table (letters, digits, '?', ':'...).
QString errorText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString& applicationTitle() {
    static QString title;
    return title;
}

bool& showMain() {
    static bool show = true;
    return show;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Hidden main windows (minimised to the tray) and closing dialogs must not
    // end the program; only the main window's close does.
    setQuitOnLastWindowClosed(false);
}

// Not Qt's application display name: Qt would add that to every window caption.
void Application::setTitle(const QString& title) {
    applicationTitle() = title;
}

QString Application::title() {
    return applicationTitle();
}

void Application::setShowMainForm(bool show) {
    showMain() = show;
}

bool Application::showMainForm() {
    return showMain();
}

bool Application::interactive() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

void Application::showFinalMessage(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (interactive())
        ask().showMessage(text);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}

std::optional<QString> Application::errorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return std::nullopt;
    } catch (const std::exception& e) {
        // Our exception texts are 8-bit text in the code page, like all text.
        return errorText(toQString(e.what()));
    } catch (...) {
    }
    return QString();
}

void Application::showException(std::exception_ptr error) {
    const std::optional<QString> text = errorMessage(error);
    if (!text)
        return;
    std::fprintf(stderr, "%s\n", text->toLocal8Bit().constData());
    try {
        ask().showError(*text);
    } catch (...) {
        // The box itself failed; the text went to stderr above.
    }
}

void Application::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        showException(std::current_exception());
    }
}

} // namespace kelmo
