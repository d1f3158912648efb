#pragma once
// An ask service that answers from a script and records what was asked, for
// tests of commands that ask the user. Messages with only an OK button are
// recorded without an answer, and so are the notices, which wait for nothing;
// a question, file dialog or modal window that the script has no answer for
// raises std::logic_error naming it.
#include "platform/app/ask_service.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <utility>

namespace kelmo {

class ScriptedAskService : public AskService {
public:
    ScriptedAskService() : scope_(*this) {}

    void answer(AskButton button) { answers_.push_back(button); }
    void chooseFile(std::optional<QString> file) { files_.push_back(std::move(file)); }
    void chooseFolder(std::optional<QString> folder) { folders_.push_back(std::move(folder)); }
    // The window closes with the result; what the user did in it first, the
    // action does.
    void closeModal(int result, std::function<void(QDialog&)> action = {}) {
        modalActions_.push_back([result, action = std::move(action)](QDialog& dialog) {
            if (action)
                action(dialog);
            return result;
        });
    }
    // The action works the window shown modally, then answers its result.
    void workModal(std::function<int(QDialog&)> action) {
        modalActions_.push_back(std::move(action));
    }

    const QList<AskMessage>& messages() const { return messages_; }
    const QList<AskMessage>& notices() const { return notices_; }
    // The window captions of the windows shown modally, in order.
    const QStringList& modalWindows() const { return modalWindows_; }
    const QList<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    const QList<FolderDialogRequest>& folderDialogs() const { return folderDialogs_; }

    AskButton message(const AskMessage& message) override;
    void notify(const AskMessage& message) override { notices_.append(message); }
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::optional<QString> folderName(const FolderDialogRequest& request) override;
    int runModal(QDialog& dialog) override;

private:
    std::optional<QString> nextFile(const FileDialogRequest& request);

    Scope scope_;
    std::deque<AskButton> answers_;
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QString>> folders_;
    std::deque<std::function<int(QDialog&)>> modalActions_;
    QList<AskMessage> messages_;
    QList<AskMessage> notices_;
    QStringList modalWindows_;
    QList<FileDialogRequest> fileDialogs_;
    QList<FolderDialogRequest> folderDialogs_;
};

} // namespace kelmo
