#include "shared-app/calendar/start_load_guard.h"

#include "platform/files/whole_file.h"

#include <exception>
#include <system_error>

namespace kelmo {

StartLoadGuard::StartLoadGuard(std::filesystem::path marker) : marker_(std::move(marker)) {
}

std::string StartLoadGuard::setAsideAfterKilledLoad() const {
    std::optional<std::string> file;
    try {
        file = readWholeFile(marker_);
    } catch (const FileError&) {
        // Unreadable: it names nothing that can be set aside.
    }
    std::error_code ignored;
    std::filesystem::remove(marker_, ignored);
    if (!file || file->empty() || !std::filesystem::exists(*file, ignored))
        return {}; // nothing left to set aside
    return "The program ended while it loaded the calendar file " + *file + " at its last start. " +
           SetCalendarAside(*file);
}

// Without a marker the load still runs: a file that kills it then is loaded
// once more at the next start, not for ever.
std::string StartLoadGuard::load(const std::string& file,
                                 const std::function<void()>& steps) const {
    try {
        writeFileAtomically(marker_, file);
    } catch (const FileError&) {
    }
    std::string report;
    try {
        steps();
    } catch (const std::exception& error) {
        report = "The calendar file " + file + " cannot be read (" + error.what() + "). " +
                 SetCalendarAside(file);
    }
    std::error_code ignored;
    std::filesystem::remove(marker_, ignored);
    return report;
}

std::string SetCalendarAside(const std::string& file) {
    const std::string aside = file + ".damaged";
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error)
        return "It could not be renamed (" + error.message() + ") and stays as it is.";
    return "It was renamed to " + aside + ".";
}

} // namespace kelmo
