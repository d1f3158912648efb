// The group calendar as a document: the own resource, opening a calendar
// file with its resources table, emptying it, and the document commands on it
// with the table's rights in the files.
#include "manager-app/commands/manager_commands.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_rights.h"
#include "manager-app/resources/resource_visibility.h"
#include "manager-app/resources/rights_model.h"
#include "platform/app/application.h"
#include "platform/app/guarded_slot.h"
#include "platform/text/code_page.h"
#include "platform/widgets/application_menu.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/ribbon_edit_item.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_replace.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_names.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/document/document_ribbon.h"
#include "shared-app/shell/shell_document_host.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStyle>

namespace kelmo {

// What the document commands reach of the manager's window: the group
// calendar with the table's rights, the automatic save and the publication.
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

void ManagerForm::updateGroupCalendar(const std::function<void()>& steps) {
    try {
        InUpdate(Storage, steps);
    } catch (...) {
        Scheduler->RefreshView();
        throw;
    }
    Scheduler->RefreshView();
}

// Expects an empty table: the own row becomes row 0.
void ManagerForm::AddOwnResource() {
    updateGroupCalendar([&] {
        AddNamedResource(Storage, MyName);
        rights_->appendRow({MyName, "Write", "Yes"});
    });
}

// The file is read whole before anything is replaced: a file that cannot be
// read leaves the group calendar and its table as they were.
void ManagerForm::OpenCalendarFile() {
    openCalendar(CurrentFile);
}

void ManagerForm::openCalendar(const std::string& path) {
    if (!path.empty()) {
        const CalendarFileReader file(path);
        std::vector<CalendarResource> resources;
        std::vector<ResourceRow> rows;
        for (const std::string& section : file.ResourceSections()) {
            resources.push_back({section, file.Value(section, "Visible")});
            rows.push_back({section, RightsFromRt(file.Value(section, "Rt")),
                            ShowFromSW(file.Value(section, "SW"))});
        }
        std::unique_ptr<TSchedulerStorage> events;
        if (file.HoldsEvents())
            events = file.LoadEvents(LoadFallback::WithoutIDD);
        rights_->clear();
        // Reading a document changes the calendar, not the document.
        const bool modified = edits().modified();
        ReplaceCalendar(Storage, GroupView, resources, events.get(),
                        file.ResourcesPerPage(GroupView.ResourcesPerPage()));
        edits().setModified(modified);
        for (const ResourceRow& row : rows)
            rights_->appendRow(row);
    }
    if (GroupView.ResourcesPerPage() == 0)
        GroupView.SetResourcesPerPage(2);
    bool ownFound = false;
    for (int index = 0; index < Storage.GetResourceCount(); ++index) {
        ownFound = ownFound || sameResourceName(Storage.GetResourceName(index), MyName);
    }
    if (!ownFound) {
        updateGroupCalendar([&] {
            AddNamedResource(Storage, MyName);
            rights_->appendRow({MyName, "Write", ""});
        });
        edits().setModified(true);
    }
    for (int row = 0; row < rights_->rowCount(); ++row) {
        if (rights_->value(row, RightsModel::kRightsColumn).empty())
            rights_->setValue(row, RightsModel::kRightsColumn, "Write");
        if (rights_->value(row, RightsModel::kShowColumn).empty())
            rights_->setValue(row, RightsModel::kShowColumn, "Yes");
    }
    // What the users were shown decides where a file's layout says otherwise.
    ApplyTableVisibility(*rights_, Storage);
}

void ManagerForm::ClearCalendar() {
    rights_->clear();
    kelmo::ClearCalendar(Storage);
}

void ManagerForm::restartPublication() {
    exchange_->calendarReplaced();
}

// The manager leaves an opened or imported calendar marked as changed and
// writes an opened file back at once with the table's rights.
void ManagerForm::buildDocument() {
    documentHost_ = std::make_unique<DocumentHostAdapter>(*this);
    DocumentRules rules;
    rules.modifiedAfterOpen = true;
    rules.modifiedAfterImport = true;
    rules.modifiedAfterRecent = false;
    rules.saveAfterOpen = true;
    documents_ = std::make_unique<DocumentCommands>(*documentHost_, rules);
    // "BarLargeButton12" is the manager's "Synchronize with Outlook".
    const DocumentButtons buttons =
        buildDocumentRibbon(ribbon(), *HomeTab, *documents_, "BarLargeButton3");
    for (const auto& [button, handler] :
         {std::pair{buttons.newCalendar, &ManagerForm::BarButton41Click},
          {buttons.open, &ManagerForm::BarButton27Click},
          {buttons.save, &ManagerForm::BarButton29Click},
          {buttons.saveAs, &ManagerForm::BarButton39Click},
          {buttons.importCalendar, &ManagerForm::importClick},
          {buttons.saveCopy, &ManagerForm::saveCopyClick}})
        connect(button, &QAbstractButton::clicked, this, guardedSlot(this, handler));
    connect(buttons.menu, &ApplicationMenu::extraPaneItemClick, this, [this](int index) {
        Application::guarded([&] { ApplicationMenuExtraPaneItemClick(index); });
    });
    propertiesStore().add(documents_.get(), {"paths"});

    RibbonSubmenu* remove = HomeTab->group("Editing")->addSubmenu(
        "BarSubItemDelete", "Delete", RibbonButton::Size::Large,
        style()->standardIcon(QStyle::SP_TrashIcon));
    connect(remove->addButton("BarLargeButton11", "All Events"), &QAbstractButton::clicked, this,
            guardedSlot(this, &ManagerForm::BarLargeButton11Click));
    connect(new QShortcut(QKeySequence("Ctrl+X"), this), &QShortcut::activated, this,
            guardedSlot(this, &ManagerForm::BarLargeButton11Click));
}

void ManagerForm::SaveCalendarFile() {
    documents_->SaveCalendarFile();
}

void ManagerForm::BarButton41Click() {
    documents_->newCalendar();
}

void ManagerForm::BarButton27Click() {
    documents_->open();
}

void ManagerForm::BarButton29Click() {
    documents_->save();
}

void ManagerForm::BarButton39Click() {
    documents_->saveAs();
}

void ManagerForm::importClick() {
    documents_->importCalendar();
}

void ManagerForm::saveCopyClick() {
    documents_->saveCopy();
}

void ManagerForm::ApplicationMenuExtraPaneItemClick(int index) {
    documents_->openRecent(index);
}

void ManagerForm::BarLargeButton11Click() {
    commands_->allEvents();
}

} // namespace kelmo
