/*
 * Writes a store as a calendar stream with profile sections behind it. WriteCalendarFile() builds
 * the content from the store alone, whereas the WriteCalendarSections() that takes a path changes
 * the sections of the existing file and lets CalendarStreamLength() find where they start.
 * Wherever sections are written, the overload taking a ProfileFile does it, between one
 * beginUpdate() and endUpdate().
 */
#include "shared-app/calendar/calendar_file_writer.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"
#include "calendar-store/stream/stream_error.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "shared-app/calendar/calendar_stream_length.h"

namespace kelmo {

void WriteCalendarSections(ProfileFile& file, const TSchedulerStorage& store, int resourcesPerPage,
                           const std::vector<ResourceRights>& rights) {
    file.beginUpdate();
    file.writeInteger("ResourcesView", "ResourcesPerPage",
                      resourcesPerPage == 0 ? 2 : resourcesPerPage);
    file.writeString("EventPresence", "Events", store.GetEventCount() > 0 ? "Yes" : "No");
    const TSchedulerStorageResourceItems& items = store.Resources().Items();
    // One index addresses both a resource's name and its item, so the two lists must have the same
    // order.
    for (int index = 0; index < store.GetResourceCount(); ++index) {
        file.writeString(store.GetResourceName(index), "Visible",
                         items.GetItem(index)->Visible() ? "Yes" : "No");
    }
    // The section is chosen by name, so rights for a name that is also a resource join the Visible
    // key in that resource's section.
    for (const ResourceRights& row : rights) {
        file.writeString(row.name, "Rt", row.rt);
        file.writeString(row.name, "SW", row.sw);
    }
    file.endUpdate();
}

void WriteCalendarSections(const std::string& path, const TSchedulerStorage& store,
                           int resourcesPerPage, const std::vector<ResourceRights>& rights) {
    ProfileFile file(path, CalendarStreamLength);
    WriteCalendarSections(file, store, resourcesPerPage, rights);
}

void WriteCalendarFile(const std::string& path, const TSchedulerStorage& store,
                       int resourcesPerPage, bool withSections,
                       const std::vector<ResourceRights>& rights) {
    // The stream is built before the try and before the file is touched, so an error in building
    // it reaches the caller unchanged.
    const std::string stream = store.GetBinaryData();
    try {
        if (withSections) {
            // The sections go right behind the stream just written.
            const auto streamLength = [size = stream.size()](std::string_view) { return size; };
            ProfileFile file(path, stream, streamLength);
            WriteCalendarSections(file, store, resourcesPerPage, rights);
        } else {
            writeFileAtomically(path, stream);
        }
    } catch (const ProfileWriteError&) {
        // The two ways of writing fail with different exception types; callers get the same
        // StreamError for both.
        throw StreamError(FileErrorText(errors::CannotCreateFile, path));
    } catch (const FileError&) {
        throw StreamError(FileErrorText(errors::CannotCreateFile, path));
    }
}

} // namespace kelmo
