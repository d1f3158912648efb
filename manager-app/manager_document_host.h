#pragma once
// What the document commands reach of the manager's window: the group
// calendar with the table's rights, the automatic save and the publication.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_rights.h"
#include "manager-app/resources/resources_table.h"
#include "platform/text/code_page.h"
#include "platform/widgets/ribbon_edit_item.h"
#include "user-app/document/document_host.h"

namespace kelmo {

class ManagerForm::DocumentHostAdapter : public DocumentHost {
public:
    explicit DocumentHostAdapter(ManagerForm& form) : form_(form) {}

    TSchedulerStorage& calendar() override { return form_.Storage; }
    int resourcesPerPage() const override { return form_.GroupView.ResourcesPerPage(); }
    std::vector<ResourceRights> fileRights() const override {
        return FileRights(form_.tvResources->rows());
    }
    std::string currentFile() const override { return form_.CurrentFile; }
    void setCurrentFile(const std::string& file) override { form_.CurrentFile = file; }
    bool modified() const override { return form_.Modified; }
    void setModified(bool modified) override { form_.Modified = modified; }
    std::string myName() const override { return form_.MyName; }
    void setDocumentName(const std::string& name) override {
        form_.setDocumentName(toQString(name));
    }
    std::string settingsFile() const override { return toCodePage(form_.settings().settingsFile); }
    QString programFolder() const override { return MainWindowShell::programFolder(); }
    void clearCalendar() override { form_.ClearCalendar(); }
    void addOwnResource() override { form_.AddOwnResource(); }
    void openCalendarFile(const std::string& file) override { form_.openCalendar(file); }
    void calendarReplaced() override { form_.restartPublication(); }
    void fileTaken() override {
        form_.BarSpinEdit1->setEnabled(true);
        form_.BarSpinEdit1Change();
    }
    void fileDropped() override {
        form_.BarSpinEdit1->setEnabled(false);
        form_.Timer1AutoSave->setEnabled(false);
    }

private:
    ManagerForm& form_;
};

} // namespace kelmo
