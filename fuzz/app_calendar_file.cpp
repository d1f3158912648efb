// Calendar files come from disk and from the network: reading any bytes must
// not crash, the sections must be looked for only after the calendar stream,
// and writing sections must keep the stream's bytes and read back.
#include "calendar-store/core/storage.h"
#include "calendar-store/stream/stream_error.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/calendar_stream_length.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace kelmo;

namespace {

// The values read are discarded, since finishing is the test. Only a StreamError from LoadEvents
// is tolerated; any other exception leaves the function and ends the run.
void Read(const std::string& path) {
    const CalendarFileReader file(path);
    for (const std::string& section : file.ResourceSections()) {
        file.Value(section, "Visible");
        file.Value(section, "SW");
        file.Value(section, "Rt");
    }
    file.ResourcesPerPage(0);
    if (!file.HoldsEvents())
        return;
    // Each fallback gets its own try, so a stream refused under the first is still loaded under
    // the second.
    for (LoadFallback fallback : {LoadFallback::WithoutIDD, LoadFallback::WithoutSyncIDField}) {
        try {
            file.LoadEvents(fallback);
        } catch (const StreamError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A length equal to the input size is valid: the stream then fills the file and no sections
    // follow.
    const std::size_t streamLength = CalendarStreamLength(bytes);
    if (streamLength > bytes.size())
        std::abort();

    // The process id keeps fuzzers running in parallel off each other's file.
    static const std::string path = "/tmp/kelmo_fuzz_calendar_" + std::to_string(::getpid());
    writeFileAtomically(path, bytes);
    // This must come before the sections are written below, while the file still holds the raw
    // input.
    Read(path);

    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    AddNamedResource(*store, "Fuzz");
    WriteCalendarSections(path, *store, 0, {{"Fuzz", "W", "11"}});
    const std::string written = readWholeFile(path).value_or("");
    // The length measured on the input is reused, so the sections are looked for behind the
    // original stream bytes.
    const ProfileFile reread(path, [streamLength](std::string_view) { return streamLength; });
    // A file cut shorter than the stream also compares unequal. The lower-case "fuzz" must find
    // the section written for "Fuzz".
    if (written.compare(0, streamLength, bytes, 0, streamLength) != 0 ||
        reread.readString("fuzz", "visible", "") != "Yes" ||
        reread.readString("fuzz", "sw", "") != "11" ||
        reread.readString("EventPresence", "Events", "") != "No" ||
        reread.readInteger("ResourcesView", "ResourcesPerPage", 0) != 2)
        std::abort();
    ::unlink(path.c_str());
    return 0;
}
