/*
 * Turns the short message calls into AskMessage requests for the virtual message() and picks the
 * service that takes them. That is the service of the innermost live Scope, or the real dialogs
 * when none is installed. Each scope remembers its predecessor, so scopes must end in reverse
 * order of creation.
 */
#include "platform/app/ask_service.h"

#include "platform/app/application.h"
#include "platform/app/dialog_ask_service.h"

namespace kelmo {

void AskService::showMessage(const QString& text) {
    message({Application::title(), text, AskIcon::None, {AskButton::Ok}});
}

void AskService::showError(const QString& text) {
    message({Application::title(), text, AskIcon::Error, {AskButton::Ok}});
}

AskButton AskService::question(const QString& caption, const QString& text,
                               QList<AskButton> buttons) {
    return message({caption, text, AskIcon::Question, std::move(buttons)});
}

AskService*& AskService::installed() {
    static AskService* service = nullptr;
    return service;
}

AskService& AskService::current() {
    // Built on the first call, even when a scope's service is the one returned.
    static DialogAskService dialogs;
    AskService* service = installed();
    return service ? *service : dialogs;
}

AskService::Scope::Scope(AskService& service) : previous_(installed()) {
    installed() = &service;
}

AskService::Scope::~Scope() {
    installed() = previous_;
}

} // namespace kelmo
