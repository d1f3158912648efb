#include "shared-app/calendar/transit_calendar_file.h"

#include "calendar-store/core/storage.h"

namespace kelmo {
namespace {

std::unique_ptr<TSchedulerStorage> LoadTransitEvents(const CalendarFileReader& file) {
    return file.HoldsEvents() ? file.LoadEvents(LoadFallback::WithoutSyncIDField) : nullptr;
}

} // namespace

TransitCalendarFile::TransitCalendarFile(std::string path)
    : file(std::move(path)), events(LoadTransitEvents(file)) {
}

TransitCalendarFile::TransitCalendarFile(std::string path, std::string bytes)
    : file(std::move(path), std::move(bytes)), events(LoadTransitEvents(file)) {
}

TransitCalendarFile::~TransitCalendarFile() = default;

} // namespace kelmo
