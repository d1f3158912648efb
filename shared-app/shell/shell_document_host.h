#pragma once
// What the document commands reach of the window both programs share: the
// file, the flags and names the commands change. Each program adds its
// calendar and its own way of emptying, filling and handing it on.
#include "shared-app/document/document_host.h"

namespace kelmo {

class MainWindowShell;

class ShellDocumentHost : public DocumentHost {
public:
    explicit ShellDocumentHost(MainWindowShell& window) : window_(window) {}

    TSchedulerStorage& calendar() override;
    std::string currentFile() const override;
    void setCurrentFile(const std::string& file) override;
    bool modified() const override;
    void setModified(bool modified) override;
    std::string myName() const override;
    void setDocumentName(const std::string& name) override;
    std::string settingsFile() const override;
    QString programFolder() const override;

private:
    MainWindowShell& window_;
};

} // namespace kelmo
