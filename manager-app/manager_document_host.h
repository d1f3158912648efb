#pragma once
// What the document commands reach of the manager's window: the group
// calendar with the table's rights, the automatic save and the publication.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_rights.h"
#include "platform/widgets/ribbon_edit_item.h"
#include "shared-app/shell/shell_document_host.h"

namespace kelmo {

class ManagerForm::DocumentHostAdapter : public ShellDocumentHost {
public:
    explicit DocumentHostAdapter(ManagerForm& form) : ShellDocumentHost(form), form_(form) {}

    int resourcesPerPage() const override { return form_.GroupView.ResourcesPerPage(); }
    std::vector<ResourceRights> fileRights() const override {
        return FileRights(form_.rights().rows());
    }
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
