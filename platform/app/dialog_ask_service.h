#pragma once
// The ask service of the running program: real message boxes and file dialogs.
#include "platform/app/ask_service.h"

namespace kelmo {

class DialogAskService : public AskService {
public:
    AskButton message(const AskMessage& message) override;
    void notify(const AskMessage& message) override;
    std::optional<QString> openFileName(const FileDialogRequest& request) override;
    std::optional<QString> saveFileName(const FileDialogRequest& request) override;
    std::optional<QString> folderName(const FolderDialogRequest& request) override;
    int runModal(QDialog& dialog) override;
};

} // namespace kelmo
