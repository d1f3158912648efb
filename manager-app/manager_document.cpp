// The group calendar as a document: the own resource, opening a calendar
// file with its resources table, and saving it with the table's rights.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_rights.h"
#include "manager-app/resources/resources_table.h"
#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/text/code_page.h"
#include "user-app/calendar/calendar_file_reader.h"
#include "user-app/calendar/calendar_file_writer.h"
#include "user-app/calendar/calendar_replace.h"
#include "user-app/calendar/calendar_store.h"
#include "user-app/calendar/resource_names.h"
#include "user-app/settings/settings_file.h"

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
        const bool modified = Modified;
        ReplaceCalendar(Storage, GroupView, resources, events.get(),
                        file.ResourcesPerPage(GroupView.ResourcesPerPage()));
        Modified = modified;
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
        Modified = true;
    }
    for (int row = 0; row < tvResources->rowCount(); ++row) {
        if (tvResources->value(row, ResourcesTable::kRightsColumn).empty())
            tvResources->setValue(row, ResourcesTable::kRightsColumn, "Write");
        if (tvResources->value(row, ResourcesTable::kShowColumn).empty())
            tvResources->setValue(row, ResourcesTable::kShowColumn, "Yes");
    }
}

// The stream and the sections reach the file in one write.
void ManagerForm::SaveCalendarFile() {
    if (CurrentFile.empty()) {
        const std::optional<QString> chosen = ask().saveFileName(
            {"Save As", programFolder(), QString(), "KelmoCalendar file (*.kcf)", "kcf"});
        if (!chosen)
            throw SilentAbort();
        CurrentFile = toCodePage(*chosen);
    }
    WriteCalendarFile(CurrentFile, Storage, GroupView.ResourcesPerPage(),
                      Storage.GetResourceCount() > 0, FileRights(tvResources->rows()));
    setDocumentName(toQString(MyName + "  " + CurrentFile));
    BarSpinEdit1->setEnabled(true);
    BarSpinEdit1Change();
    SettingsFile(toCodePage(settings().settingsFile)).writeCalendarPath(CurrentFile);
}

void ManagerForm::BarButton29Click() {
    SaveCalendarFile();
    Modified = false;
}

} // namespace kelmo
