#include "shared-app/calendar/transit_calendar_file.h"

#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_store.h"

#include <exception>

namespace kelmo {

// Nearly every file is of the programs' schema: its stream is loaded first,
// straight from the bytes, and the load tells where the sections start. Only
// a file that this load does not take is read the long way, with the
// fallback.
struct TransitCalendarFile::FirstLoad {
    explicit FirstLoad(std::optional<std::string> content) : bytes(std::move(content)) {
        if (!bytes)
            return;
        std::unique_ptr<TSchedulerStorage> loaded = MakeProgramStore();
        try {
            streamLength = CalendarFileReader::LoadInto(*loaded, *bytes);
        } catch (const std::exception&) {
            return;
        }
        store = std::move(loaded);
    }

    std::optional<std::string> bytes;
    std::unique_ptr<TSchedulerStorage> store; // null when the first load failed
    std::optional<std::size_t> streamLength;
};

TransitCalendarFile::TransitCalendarFile(std::string path)
    : TransitCalendarFile(path, FirstLoad(ReadCalendarFileBytes(path))) {
}

TransitCalendarFile::TransitCalendarFile(std::string path, std::string bytes)
    : TransitCalendarFile(std::move(path), FirstLoad(std::move(bytes))) {
}

TransitCalendarFile::TransitCalendarFile(std::string path, FirstLoad loaded)
    : file(std::move(path), std::move(loaded.bytes), loaded.streamLength) {
    if (!file.HoldsEvents())
        return;
    events =
        loaded.store ? std::move(loaded.store) : file.LoadEvents(LoadFallback::WithoutSyncIDField);
}

TransitCalendarFile::~TransitCalendarFile() = default;

} // namespace kelmo
