/*
 * Splits a calendar file into the binary stream at its start and the profile sections behind it.
 * The constructors parse the sections at once, whereas the stream is loaded into a store only when
 * LoadEvents() is called. That method tries the full schema first; if this fails, it loads a store
 * that lacks one custom field and copies the records into the full one. The bytes stay in the
 * reader, so events can be loaded more than once, and absent bytes stand for a file that could not
 * be read.
 */
#include "shared-app/calendar/calendar_file_reader.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "platform/files/whole_file.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/calendar_stream_length.h"

#include <algorithm>
#include <exception>

namespace kelmo {
namespace {

constexpr std::string_view kResourcesView = "ResourcesView";
constexpr std::string_view kEventPresence = "EventPresence";

std::string_view FallbackFieldName(LoadFallback fallback) {
    return fallback == LoadFallback::WithoutIDD ? "IDD" : "SyncIDField";
}

// A store of the programs' schema without the field that the fallback takes out.
std::unique_ptr<TSchedulerStorage> MakeOlderStore(LoadFallback fallback) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    TSchedulerStorageFields& fields = store->CustomFields();
    fields.Delete(fields.IndexOf(fields.ItemByName(std::string(FallbackFieldName(fallback)))));
    return store;
}

// Every record of the source, with its ID, into the empty target; each column
// takes the source's column of the same field (standard fields by place,
// custom fields by name), or stays null when the source has no such field.
void CopyRecordsByField(const TSchedulerStorage& source, TSchedulerStorage& target) {
    const TSchedulerStorageDataController& from = source.DataController();
    TSchedulerStorageDataController& to = target.DataController();
    // Holds the source column for each target column, or -1 for none. With unnamed fields at 0 to
    // 9 and custom fields A and B at 10 and 11, a source without A that has B at 10 gives -1 for
    // column 10 and 10 for column 11.
    std::vector<int> columns(static_cast<std::size_t>(target.GetFieldCount()), -1);
    for (int item = 0; item < target.GetFieldCount(); ++item) {
        const TCustomSchedulerStorageField* field = target.GetField(item);
        // An empty name marks a standard field. These are matched by place alone, so both stores
        // must hold them at the same places.
        if (field->Name().empty()) {
            columns[static_cast<std::size_t>(item)] = item;
        } else if (const TCustomSchedulerStorageField* same =
                       source.GetFieldByName(field->Name())) {
            columns[static_cast<std::size_t>(item)] = same->Index();
        }
    }
    InUpdate(target, [&] {
        to.BeginUpdate();
        // The rows have to exist first, because the IDs and values below are set by row position.
        to.SetRecordCount(from.RecordCount());
        for (int record = 0; record < from.RecordCount(); ++record) {
            to.SetRecordID(record, from.GetRecordID(record));
            for (std::size_t item = 0; item < columns.size(); ++item) {
                if (columns[item] >= 0)
                    to.SetValue(record, static_cast<int>(item),
                                from.GetValue(record, columns[item]));
            }
        }
        // The ID counter goes over with the records, so a record added later continues the
        // source's numbering and does not repeat a copied ID.
        to.SetNextRecordID(from.NextRecordID());
        to.EndUpdate();
    });
}

// The result is a view into the given bytes, not a copy. The constructor passes its member bytes_,
// which is declared before ini_ and therefore already filled when ini_ is built; swapping the two
// declarations would break this.
std::string_view SectionsText(const std::optional<std::string>& bytes,
                              std::optional<std::size_t> streamLength) {
    if (!bytes)
        return {};
    const std::string_view all(*bytes);
    // substr() throws when the start lies past the end, so the start is capped: 100 bytes with a
    // stream length of 120 start at 100 and yield no sections.
    return all.substr(
        std::min(streamLength ? *streamLength : CalendarStreamLength(all), all.size()));
}

} // namespace

std::size_t SmallestCalendarFileSize() {
    // The two older schemas lack different fields, so both empty streams are measured. The static
    // keeps the result, and the stores are built on the first call only.
    static const std::size_t smallest =
        std::min(MakeOlderStore(LoadFallback::WithoutIDD)->GetBinaryData().size(),
                 MakeOlderStore(LoadFallback::WithoutSyncIDField)->GetBinaryData().size());
    return smallest;
}

std::optional<std::string> ReadCalendarFileBytes(const std::string& path) {
    try {
        return readWholeFile(path);
    } catch (const FileError&) {
        return std::nullopt; // read like a missing file: the events load reports it
    }
}

// The path is copied, not moved, because the same argument list also reads it and the order in
// which arguments are evaluated is not fixed.
CalendarFileReader::CalendarFileReader(std::string path)
    : CalendarFileReader(path, ReadCalendarFileBytes(path), std::nullopt) {
}

CalendarFileReader::CalendarFileReader(std::string path, std::string bytes)
    : CalendarFileReader(std::move(path), std::optional<std::string>(std::move(bytes)),
                         std::nullopt) {
}

// The sections are read from the text after the stream alone: the stream's
// bytes, which the reader never writes back, are not copied.
CalendarFileReader::CalendarFileReader(std::string path, std::optional<std::string> bytes,
                                       std::optional<std::size_t> streamLength)
    : path_(std::move(path)), bytes_(std::move(bytes)),
      ini_(path_, SectionsText(bytes_, streamLength), {}) {
    for (std::string& section : ini_.readSections()) {
        if (section != kResourcesView && section != kEventPresence)
            resourceSections_.push_back(std::move(section));
    }
}

std::string CalendarFileReader::Value(std::string_view section, std::string_view key) const {
    return ini_.readString(section, key, "");
}

int CalendarFileReader::ResourcesPerPage(int defaultValue) const {
    return ini_.readInteger(kResourcesView, "ResourcesPerPage", defaultValue);
}

bool CalendarFileReader::HoldsEvents() const {
    const std::string events = ini_.readString(kEventPresence, "Events", "");
    return events == "Yes" || events.empty();
}

std::size_t CalendarFileReader::LoadInto(TSchedulerStorage& store, std::string_view bytes) {
    // The stream gets a view of the caller's bytes, which have to stay valid until the load
    // returns.
    MemoryStream stream(MemoryStream::Borrowed{bytes});
    store.LoadFromStream(stream);
    // This position can serve as the streamLength of the constructor that takes one, which then
    // need not call CalendarStreamLength().
    return stream.Position();
}

void CalendarFileReader::LoadInto(TSchedulerStorage& store) const {
    // LoadEvents() meets this error in both of its attempts: it swallows the first, and the second
    // reaches the caller.
    if (!bytes_)
        throw StreamError(FileErrorText(errors::CannotOpenFile, path_));
    LoadInto(store, *bytes_);
}

std::unique_ptr<TSchedulerStorage> CalendarFileReader::LoadEvents(LoadFallback fallback) const {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    try {
        LoadInto(*store);
        return store;
    } catch (const std::exception&) {
        // Perhaps a file of the older schema: read it again below.
    }
    // The second attempt follows any exception of the first, not just one about the schema. If the
    // bytes are damaged, this load throws too and nothing is returned.
    std::unique_ptr<TSchedulerStorage> older = MakeOlderStore(fallback);
    LoadInto(*older);
    CopyRecordsByField(*older, *store);
    return store;
}

} // namespace kelmo
