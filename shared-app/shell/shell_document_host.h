#pragma once
// What the document commands reach of the window both programs share: the
// file, the flags and names the commands change. Each program adds its
// calendar and its own way of emptying, filling and handing it on.
#include "platform/text/code_page.h"
#include "shared-app/document/document_host.h"
#include "shared-app/shell/main_window_shell.h"

namespace kelmo {

class ShellDocumentHost : public DocumentHost {
public:
    explicit ShellDocumentHost(MainWindowShell& window) : window_(window) {}

    TSchedulerStorage& calendar() override { return window_.Storage; }
    std::string currentFile() const override { return window_.CurrentFile; }
    void setCurrentFile(const std::string& file) override { window_.CurrentFile = file; }
    bool modified() const override { return window_.edits().modified(); }
    void setModified(bool modified) override { window_.edits().setModified(modified); }
    std::string myName() const override { return window_.MyName; }
    void setDocumentName(const std::string& name) override {
        window_.setDocumentName(toQString(name));
    }
    std::string settingsFile() const override {
        return toCodePage(window_.settings().settingsFile);
    }
    QString programFolder() const override { return MainWindowShell::programFolder(); }

private:
    MainWindowShell& window_;
};

} // namespace kelmo
