/*
 * Joins paths into one text and splits it again; a path that itself holds a star comes back as
 * two.
 */
#include "platform/mail/attachment_field.h"

namespace kelmo {

std::vector<std::string> splitAttachmentField(std::string_view field) {
    std::vector<std::string> paths;
    while (!field.empty()) {
        const std::size_t star = field.find('*');
        // Without a star, substr takes the whole remainder: "a*b" gives "a", then "b".
        const std::string_view path = field.substr(0, star);
        if (!path.empty())
            paths.emplace_back(path);
        if (star == std::string_view::npos)
            break;
        field.remove_prefix(star + 1);
    }
    return paths;
}

std::string joinAttachmentField(const std::vector<std::string>& paths) {
    std::string field;
    for (const std::string& path : paths)
        field += path + '*';
    return field;
}

} // namespace kelmo
