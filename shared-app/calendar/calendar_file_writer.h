#pragma once
// Writing a calendar file: the calendar stream, then the sections that carry
// what the stream does not hold. Every write replaces the whole file at once,
// so a reader or a transfer always meets one whole version of it.
#include <string>
#include <vector>

namespace kelmo {

class ProfileFile;
class TSchedulerStorage;

// A user's rights as the manager's files carry them, in the user's section:
// Rt ("W" write, "R" read) and SW ("11" shown to the users, "22" hidden).
struct ResourceRights {
    std::string name;
    std::string rt;
    std::string sw;
};

// In one update of the profile file: [ResourcesView] ResourcesPerPage (0 is
// written as 2), [EventPresence] Events "Yes" when the store holds an event,
// else "No", for every resource in order a section named after it with
// Visible "Yes" or "No", then for every row of rights Rt and SW.
void WriteCalendarSections(ProfileFile& file, const TSchedulerStorage& store, int resourcesPerPage,
                           const std::vector<ResourceRights>& rights = {});

// Writes the sections into the file as it is: the bytes before its sections
// are kept, sections and keys are changed or added, none is deleted.
// Failure: ProfileWriteError "Unable to write to <name>".
void WriteCalendarSections(const std::string& path, const TSchedulerStorage& store,
                           int resourcesPerPage, const std::vector<ResourceRights>& rights = {});

// Replaces the file by the store's calendar stream followed, when withSections
// is set, by its sections, in one write. Failure: "Cannot create file <name>"
// (the old file stays as it was), or the stream's own write error.
void WriteCalendarFile(const std::string& path, const TSchedulerStorage& store,
                       int resourcesPerPage, bool withSections,
                       const std::vector<ResourceRights>& rights = {});

} // namespace kelmo
