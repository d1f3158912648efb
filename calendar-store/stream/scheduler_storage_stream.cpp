// The calendar stream entry points of the store.
#include "calendar-store/core/storage.h"
#include "calendar-store/stream/data_controller_stream.h"
#include "calendar-store/stream/memory_stream.h"

namespace kelmo {

void TSchedulerStorage::SaveToStream(MemoryStream& stream) const {
    kelmo::SaveToStream(DataController(), stream);
}

// Inside one update bracket, so that views see only the final state: the
// loaded calendar, or the restored one. Only a load that took tells that the
// calendar was replaced.
void TSchedulerStorage::LoadFromStream(MemoryStream& stream) {
    BeginUpdate();
    try {
        ReplaceRecordsFrom(stream);
    } catch (...) {
        if (GetIsUpdatingMode())
            DoRefresh();
        EndUpdateAfterFailure();
        throw;
    }
    if (GetIsUpdatingMode())
        DoRefresh();
    NoteCalendarReplaced();
    EndUpdate();
}

void TSchedulerStorage::ReplaceRecordsFrom(MemoryStream& stream) {
    TSchedulerStorageDataController& table = DataController();
    auto previous = table.TakeRecords();
    try {
        kelmo::LoadFromStream(table, stream);
    } catch (...) {
        // The previous records go back as they were, ID counter included, and
        // so do the deletions marked for them. Nothing is deleted event by
        // event: nobody is told of deletions that never happen.
        table.RestoreRecords(std::move(previous));
        throw;
    }
    // Records marked for deletion were replaced with all the others; their
    // indexes now name loaded records.
    DropDeletedRecords();
}

void TSchedulerStorage::Assign(const TCustomSchedulerStorage& source) {
    const auto* other = dynamic_cast<const TSchedulerStorage*>(&source);
    if (!other) {
        TCustomSchedulerStorage::Assign(source);
        return;
    }
    if (other == this)
        return;
    MemoryStream stream;
    other->SaveToStream(stream);
    stream.Seek(0);
    LoadFromStream(stream);
}

std::string TSchedulerStorage::GetBinaryData() const {
    MemoryStream stream;
    SaveToStream(stream);
    return stream.TakeBytes();
}

void TSchedulerStorage::SetBinaryData(const std::string& bytes) {
    MemoryStream stream(bytes);
    LoadFromStream(stream);
}

} // namespace kelmo
