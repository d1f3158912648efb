/*
 * Records each request before looking for its scripted reply, so a test can still see the request
 * that made the call throw. Buttons, files, folders and modal actions wait in separate queues,
 * first in, first out: order matters within a kind, not between kinds. Open and save dialogs share
 * one queue and one record through nextFile.
 */
#include "platform/app/scripted_ask_service.h"

#include <QDialog>
#include <stdexcept>

namespace kelmo {

AskButton ScriptedAskService::message(const AskMessage& message) {
    messages_.append(message);
    // Only a list of exactly Ok matches; Ok together with Cancel takes a scripted answer.
    if (message.buttons == QList<AskButton>{AskButton::Ok})
        return AskButton::Ok;
    if (answers_.empty())
        throw std::logic_error("Unscripted question: " + message.text.toStdString());
    const AskButton button = answers_.front();
    answers_.pop_front();
    return button;
}

std::optional<QString> ScriptedAskService::nextFile(const FileDialogRequest& request) {
    fileDialogs_.append(request);
    if (files_.empty())
        throw std::logic_error("Unscripted file dialog: " + request.caption.toStdString());
    std::optional<QString> file = files_.front();
    files_.pop_front();
    return file;
}

std::optional<QString> ScriptedAskService::openFileName(const FileDialogRequest& request) {
    return nextFile(request);
}

std::optional<QString> ScriptedAskService::saveFileName(const FileDialogRequest& request) {
    return nextFile(request);
}

std::optional<QString> ScriptedAskService::folderName(const FolderDialogRequest& request) {
    folderDialogs_.append(request);
    if (folders_.empty())
        throw std::logic_error("Unscripted folder dialog: " + request.caption.toStdString());
    std::optional<QString> folder = folders_.front();
    folders_.pop_front();
    return folder;
}

int ScriptedAskService::runModal(QDialog& dialog) {
    modalWindows_.append(dialog.windowTitle());
    if (modalActions_.empty())
        throw std::logic_error("Unscripted modal window: " + dialog.windowTitle().toStdString());
    // The action leaves the queue before it runs, so one that opens another modal window gets the
    // next entry, not itself.
    const std::function<int(QDialog&)> action = std::move(modalActions_.front());
    modalActions_.pop_front();
    return action(dialog);
}

} // namespace kelmo
