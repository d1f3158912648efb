#pragma once
// The attachment paths of an event as one text: every path followed by "*".
// The editor and the sending split it the same way, so that both see the
// same attachments.
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// The paths in order. A remainder without its closing "*" (a file not written
// by the editor) is a last path; empty pieces are skipped.
std::vector<std::string> splitAttachmentField(std::string_view field);

// Every path followed by "*"; empty for no paths.
std::string joinAttachmentField(const std::vector<std::string>& paths);

} // namespace kelmo
