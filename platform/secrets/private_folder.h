#pragma once
// The user's own configuration folder, for the files of the programs that
// belong to the person rather than to the program folder: the key that
// protects stored passwords and the address book.
#include <filesystem>

namespace kelmo {

// The folder's path; it may not exist yet.
std::filesystem::path userConfigFolder();

// Creates a missing folder readable by its owner alone (missing parents as
// usual); an existing folder is left as the user set it. Throws FileError.
void makePrivateFolder(const std::filesystem::path& folder);

} // namespace kelmo
