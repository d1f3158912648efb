// Uploading the personal calendar after a change.
#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/presence.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"

#include <cstdio>
#include <exception>
#include <string>

namespace kelmo {

// The stream and its sections reach the file in one write, so the manager's
// fetch, which may be sending the previous version, always sends a whole one.
// The manager is told nothing until the file is written.
void GroupCalendarExchange::UploadOwnCalendar() {
    uploadTimer_.setEnabled(false);
    TSchedulerStorage& store = personal_.store;
    try {
        WriteCalendarFile(UploadFile().string(), store, personal_.view.ResourcesPerPage(),
                          store.GetResourceCount() > 0);
    } catch (const std::exception& error) {
        const std::string text = "The own calendar cannot be uploaded to the KelmoManager (" +
                                 std::string(error.what()) + "); it is tried again.";
        std::fprintf(stderr, "%s\n", text.c_str());
        if (!uploadRetry_.failing())
            host_.ShowNote(text);
        uploadTimer_.setInterval(uploadRetry_.failed());
        uploadTimer_.setEnabled(true);
        return;
    }
    if (uploadRetry_.succeeded()) {
        host_.ShowNote({});
        uploadTimer_.setInterval(kUploadDelayMs);
    }
    presence_.broadcast(kIChanged);
}

} // namespace kelmo
