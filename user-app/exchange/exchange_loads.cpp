// Loading a calendar file into the transit calendar, and the own rights.
#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_replace.h"
#include "shared-app/calendar/transit_calendar_file.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"

namespace kelmo {

void GroupCalendarExchange::LoadReceivedCalendar() {
    LoadIntoTransit(ReceivedFile(), true, std::move(received_));
}

void GroupCalendarExchange::LoadTransitCalendar() {
    LoadIntoTransit(UploadFile(), false, nullptr);
}

// The transit control takes no input while its store is reloaded, and takes
// it again also when the file cannot be read.
void GroupCalendarExchange::LoadIntoTransit(const std::filesystem::path& path, bool received,
                                            std::unique_ptr<TransitCalendarFile> loaded) {
    transit_.view.ClearEventSelection();
    transit_.view.SetEnabled(false);
    try {
        if (!loaded)
            loaded = std::make_unique<TransitCalendarFile>(path.string());
        ReadIntoTransit(*loaded, received);
    } catch (...) {
        transit_.view.SetEnabled(true);
        throw;
    }
    transit_.view.SetEnabled(true);
}

// In the received group calendar the manager hides other users by SW "22"
// (or no SW); the own section always gives a resource and the own rights.
// The rights count only when the whole file was read.
void GroupCalendarExchange::ReadIntoTransit(const TransitCalendarFile& calendar, bool received) {
    const CalendarFileReader& file = calendar.file;
    const std::string myName = host_.MyName();
    std::vector<CalendarResource> resources;
    std::string rt;
    for (const std::string& section : file.ResourceSections()) {
        const bool own = section == myName;
        if (received && own)
            rt = file.Value(section, "Rt");
        if (!received || own || file.Value(section, "SW") == "11")
            resources.push_back({section, file.Value(section, "Visible")});
    }
    ReplaceCalendar(transit_.store, transit_.view, resources, calendar.events.get(),
                    file.ResourcesPerPage(transit_.view.ResourcesPerPage()));
    ApplyRights(rt);
}

void GroupCalendarExchange::ApplyOwnRights() {
    const CalendarFileReader file(ReceivedFile().string());
    const std::string myName = host_.MyName();
    for (const std::string& section : file.ResourceSections()) {
        if (section == myName)
            ApplyRights(file.Value(section, "Rt"));
    }
}

} // namespace kelmo
