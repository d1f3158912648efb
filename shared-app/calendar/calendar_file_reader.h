#pragma once
// Reading a calendar file: the calendar stream, then sections in the form of
// a profile file. Sections are looked for only after the stream's end. The
// events are read into a scratch store, so a file that cannot be read leaves
// every calendar as it was; the caller replaces its calendar only with what
// was read whole.
#include "platform/files/profile_file.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class TSchedulerStorage;

// Files of an older schema lack one custom field; a reader that fails to read
// the events reads them again without it, then gives the field back its own
// place (where its values read null).
enum class LoadFallback {
    WithoutIDD,         // the last custom field: files opened as the personal calendar
    WithoutSyncIDField, // the first custom field: files loaded into a transit calendar
};

// The length of the shortest file that can hold a calendar: the stream of an
// empty calendar of the older schemas (every calendar file starts with one
// that the writers of the programs write). Anything shorter is no calendar.
std::size_t SmallestCalendarFileSize();

// The bytes of the file; nullopt when it is missing or cannot be read.
std::optional<std::string> ReadCalendarFileBytes(const std::string& path);

class CalendarFileReader {
public:
    // Reads the file now. A missing or unreadable file has no sections, and
    // loading its events fails with "Cannot open file <name>".
    explicit CalendarFileReader(std::string path);
    // Takes the bytes as the content of the file at the path.
    CalendarFileReader(std::string path, std::string bytes);
    // Takes the bytes as the content of the file at the path (nullopt as for
    // a missing file); streamLength, when given, is where a load found the
    // end of their calendar stream, which then is not followed again.
    CalendarFileReader(std::string path, std::optional<std::string> bytes,
                       std::optional<std::size_t> streamLength);

    // The sections other than "ResourcesView" and "EventPresence", in file order.
    const std::vector<std::string>& ResourceSections() const { return resourceSections_; }
    // A key's value in a section (names compared ignoring case); empty when absent.
    std::string Value(std::string_view section, std::string_view key) const;
    // [ResourcesView] ResourcesPerPage; the default when missing or not a
    // number (readers pass the view's current value, which then stays).
    int ResourcesPerPage(int defaultValue) const;
    // [EventPresence] Events is "Yes" or empty (also when missing): the file's
    // stream holds the events. Any other value means the file holds none.
    bool HoldsEvents() const;

    // The file's events in a scratch store of the programs' schema. When the
    // stream cannot be read, it is read again without the fallback's field;
    // the error of that second reading goes on to the caller.
    std::unique_ptr<TSchedulerStorage> LoadEvents(LoadFallback fallback) const;

    // Loads the stream at the start of the bytes into the store; answers
    // where the stream ended. Throws what the store's load throws.
    static std::size_t LoadInto(TSchedulerStorage& store, std::string_view bytes);

private:
    void LoadInto(TSchedulerStorage& store) const;

    std::string path_;
    std::optional<std::string> bytes_;
    ProfileFile ini_;
    std::vector<std::string> resourceSections_;
};

} // namespace kelmo
