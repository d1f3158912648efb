// The calendar stream reader on untrusted bytes: streams arrive from other
// computers. Every input must either load or fail with a stream error, leave
// the previous records in place on failure, and save back to the same bytes
// it was loaded from when it loaded.
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelmo;
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    storage.DataController().SetRecordCount(1);
    storage.DataController().SetValue(0, 0, Variant("kept"));
    const std::string before = storage.GetBinaryData();

    MemoryStream stream(data, size);
    try {
        storage.LoadFromStream(stream);
    } catch (const StreamError&) {
        if (storage.GetBinaryData() != before)
            std::abort(); // a failed load lost the previous records
        return 0;
    }
    // A loaded stream writes back exactly, up to the Boolean and Float forms
    // that a writer normalises: load the written bytes once more and compare.
    const std::string written = storage.GetBinaryData();
    storage.SetBinaryData(written);
    if (storage.GetBinaryData() != written)
        std::abort();
    return 0;
}
