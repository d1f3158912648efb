// An event's attachment text comes from calendar files other computers
// wrote, and ".\zazevi.dat" may be damaged: splitting must end with paths
// that hold no "*" and are never empty, joining and splitting again must
// give the same paths, and reading any settings text must not crash.
#include "platform/mail/attachment_field.h"
#include "shared-app/mail/mail_settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> paths = kelmo::splitAttachmentField(input);
    check(paths.size() <= input.size());
    for (const std::string& path : paths)
        check(!path.empty() && path.find('*') == std::string::npos);
    check(kelmo::splitAttachmentField(kelmo::joinAttachmentField(paths)) == paths);

    const kelmo::MailSettings settings = kelmo::parseMailSettingsText(input);
    // What is written is read back as one line per value.
    const std::string text = kelmo::mailSettingsText(settings, settings.password);
    const kelmo::MailSettings again = kelmo::parseMailSettingsText(text);
    check(again.enabled.find('\n') == std::string::npos);
    check(again.server.find('\r') == std::string::npos);
    return 0;
}
