// The group calendar as a document: the own resource, opening a calendar
// file with its resources table, emptying it, and the document commands on it
// with the table's rights in the files.
#include "manager-app/commands/manager_commands.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_document_host.h"
#include "manager-app/resources/resource_rights.h"
#include "manager-app/resources/resource_visibility.h"
#include "manager-app/resources/resources_table.h"
#include "platform/app/application.h"
#include "platform/app/guarded_slot.h"
#include "platform/text/code_page.h"
#include "platform/widgets/application_menu.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_replace.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_names.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/document/document_ribbon.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStyle>

namespace kelmo {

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
        tvResources->appendRow({MyName, "Write", "Yes"});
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
        tvResources->clear();
        // Reading a document changes the calendar, not the document.
        const bool modified = edits().modified();
        ReplaceCalendar(Storage, GroupView, resources, events.get(),
                        file.ResourcesPerPage(GroupView.ResourcesPerPage()));
        edits().setModified(modified);
        for (const ResourceRow& row : rows)
            tvResources->appendRow(row);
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
            tvResources->appendRow({MyName, "Write", ""});
        });
        edits().setModified(true);
    }
    for (int row = 0; row < tvResources->rowCount(); ++row) {
        if (tvResources->value(row, ResourcesTable::kRightsColumn).empty())
            tvResources->setValue(row, ResourcesTable::kRightsColumn, "Write");
        if (tvResources->value(row, ResourcesTable::kShowColumn).empty())
            tvResources->setValue(row, ResourcesTable::kShowColumn, "Yes");
    }
    // What the users were shown decides where a file's layout says otherwise.
    ApplyTableVisibility(*tvResources, Storage);
}

void ManagerForm::ClearCalendar() {
    tvResources->clear();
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
          {buttons.importCalendar, &ManagerForm::BarButton107Click},
          {buttons.saveCopy, &ManagerForm::BarButton108Click}})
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

void ManagerForm::BarButton107Click() {
    documents_->importCalendar();
}

void ManagerForm::BarButton108Click() {
    documents_->saveCopy();
}

void ManagerForm::ApplicationMenuExtraPaneItemClick(int index) {
    documents_->openRecent(index);
}

void ManagerForm::BarLargeButton11Click() {
    commands_->allEvents();
}

} // namespace kelmo
