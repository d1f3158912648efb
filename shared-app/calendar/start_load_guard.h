#pragma once
// The calendar a program loads at start must not keep it from starting. A
// file that cannot be loaded is set aside as "<name>.damaged" and reported,
// and so is a file whose load ended the program itself (out of memory): a
// small marker names the file while it loads, and a marker that a start
// finds was left by a start that did not survive its load.
#include <filesystem>
#include <functional>
#include <string>

namespace kelmo {

class StartLoadGuard {
public:
    // The marker lives in the program folder under a name of the program's
    // own, so that programs sharing a folder never read each other's.
    explicit StartLoadGuard(std::filesystem::path marker);

    // Before the first load of a start: a marker left behind sets aside the
    // file it names. Answers the report, empty when there was none.
    std::string setAsideAfterKilledLoad() const;

    // Runs the load with the marker naming the file. A load that throws sets
    // the file aside; its error does not go on. Answers the report, empty
    // when the file was loaded.
    std::string load(const std::string& file, const std::function<void()>& steps) const;

private:
    std::filesystem::path marker_;
};

// Renames the file to "<name>.damaged", replacing an older one, and answers
// what happened to it, for the report.
std::string SetCalendarAside(const std::string& file);

} // namespace kelmo
