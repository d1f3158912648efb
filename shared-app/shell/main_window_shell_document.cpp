// What the document commands reach of the window both programs share.
#include "platform/text/code_page.h"
#include "shared-app/shell/main_window_shell.h"
#include "shared-app/shell/shell_document_host.h"

namespace kelmo {

TSchedulerStorage& ShellDocumentHost::calendar() {
    // The window's own store, not a copy: what a document command changes reaches the listeners on
    // it, the reminder mail's among them.
    return window_.Storage;
}

std::string ShellDocumentHost::currentFile() const {
    return window_.CurrentFile;
}

void ShellDocumentHost::setCurrentFile(const std::string& file) {
    // Records the path and nothing more; the shown name has to be set separately through
    // setDocumentName(). An empty path means that no file is open.
    window_.CurrentFile = file;
}

bool ShellDocumentHost::modified() const {
    return window_.edits().modified();
}

void ShellDocumentHost::setModified(bool modified) {
    window_.edits().setModified(modified);
}

std::string ShellDocumentHost::myName() const {
    return window_.MyName;
}

void ShellDocumentHost::setDocumentName(const std::string& name) {
    window_.setDocumentName(toQString(name));
}

std::string ShellDocumentHost::settingsFile() const {
    // The bare name as set, without the folder that programFolder() gives.
    return toCodePage(window_.settings().settingsFile);
}

QString ShellDocumentHost::programFolder() const {
    return MainWindowShell::programFolder();
}

} // namespace kelmo
