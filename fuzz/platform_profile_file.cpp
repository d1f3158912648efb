// Profile files come from disk and from the network (calendar files): reading
// any bytes must not crash, and a write must keep the leading stream's bytes
// and read back what it wrote.
#include "platform/files/profile_file.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte says how much of the rest is a leading binary stream.
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t streamSize = bytes.size() * data[0] / 255;

    static const std::string path = "/tmp/kelmo_fuzz_profile_" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    const auto streamLength = [streamSize](std::string_view) { return streamSize; };
    {
        kelmo::ProfileFile ini(path, streamLength);
        for (const std::string& section : ini.readSections()) {
            for (const auto& [key, value] : ini.readSectionValues(section))
                ini.readInteger(section, key, 0);
        }
        ini.beginUpdate();
        ini.writeString("Fuzz", "Key", "Value");
        ini.writeString("EventPresence", "Events", "Yes");
        ini.endUpdate();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    const kelmo::ProfileFile reread(path, streamLength);
    if (written.compare(0, streamSize, bytes, 0, streamSize) != 0 ||
        reread.readString("fuzz", "key", "") != "Value" ||
        reread.readString("EVENTPRESENCE", "EVENTS", "") != "Yes")
        std::abort();
    std::remove(path.c_str());
    return 0;
}
