/*
 * Works out where the user's configuration folder is and creates a folder on request; the path
 * function only computes, so whoever writes there creates the folder first.
 */
#include "platform/secrets/private_folder.h"

#include "platform/files/whole_file.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

namespace kelmo {

std::filesystem::path userConfigFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(base.toStdString()) / "kelmo";
}

void makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code ignored; // a missing parent shows in the mkdir below
    if (folder.has_parent_path())
        std::filesystem::create_directories(folder.parent_path(), ignored);
    // EEXIST counts as success, so the call can be repeated; mode 0700 reaches only a folder made
    // here.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw FileError("Cannot create the folder " + folder.string() + ": " +
                        std::strerror(errno));
}

} // namespace kelmo
