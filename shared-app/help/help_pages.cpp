/*
 * Finds a window's guide page by a linear search of a fixed table in which several windows may
 * share a page: Form4, Form6 and NetworkSetup all give "options.html".
 */
#include "shared-app/help/help_pages.h"

#include <array>
#include <utility>

namespace kelmo {
namespace {

// The size must match the rows: too small does not compile, too large leaves pairs of null
// pointers.
constexpr std::array<std::pair<const char*, const char*>, 16> kWindowPages = {{
    {"Form2", "about.html"},
    {"Form3", "reminders.html"},
    {"Form4", "options.html"},
    {"Form5", "labels.html"},
    {"Form6", "options.html"},
    {"SchedulerEventEditorForm", "events.html"},
    {"MySchedulerEventEditorForm", "events.html"},
    {"RecurrenceEventEditorForm", "events.html"},
    {"EReminderForm", "reminders.html"},
    {"ReminderForm", "reminders.html"},
    {"AddressBookDlg", "reminders.html"},
    {"Form9", "events.html"},
    {"Form10", "backup.html"},
    {"Form11", "backup.html"},
    {"NetworkSetup", "options.html"},
    {"ResourcesLayoutEditor", "views.html"},
}};

} // namespace

QString helpPageOfWindow(const QString& windowName) {
    // The comparison is exact, case included: "form5" finds nothing.
    for (const auto& [window, page] : kWindowPages) {
        if (windowName == QLatin1String(window))
            return QString::fromLatin1(page);
    }
    return {};
}

} // namespace kelmo
