// The calendar stream entry points of the store.
#include "core/storage.h"
#include "stream/data_controller_stream.h"
#include "stream/file_io.h"
#include "stream/memory_stream.h"

namespace kelmo {
namespace {

// Keeps the store's update bracket closed on every path, so that views see
// only the final state: the loaded calendar, or the restored one.
class StorageUpdate {
public:
    explicit StorageUpdate(TSchedulerStorage& storage) : storage_(storage) {
        storage_.BeginUpdate();
    }
    ~StorageUpdate() { storage_.EndUpdate(); }
    StorageUpdate(const StorageUpdate&) = delete;
    StorageUpdate& operator=(const StorageUpdate&) = delete;

private:
    TSchedulerStorage& storage_;
};

} // namespace

void TSchedulerStorage::SaveToStream(MemoryStream& stream) const {
    kelmo::SaveToStream(DataController(), stream);
}

void TSchedulerStorage::LoadFromStream(MemoryStream& stream) {
    StorageUpdate update(*this);
    TSchedulerStorageDataController& table = DataController();
    MemoryStream backup;
    kelmo::SaveToStream(table, backup);
    const int nextID = table.NextRecordID();
    try {
        kelmo::LoadFromStream(table, stream);
    } catch (...) {
        // Put the previous records back as they were, ID counter included,
        // and let the caller see what stopped the load. The events are not
        // deleted one by one: nobody is told of deletions that never happen.
        backup.Seek(0);
        kelmo::LoadFromStream(table, backup);
        table.SetNextRecordID(nextID);
        throw;
    }
}

void TSchedulerStorage::SaveToFile(const std::string& fileName) const {
    MemoryStream stream;
    SaveToStream(stream);
    WriteFileReplacing(fileName, stream.Bytes());
}

void TSchedulerStorage::LoadFromFile(const std::string& fileName) {
    MemoryStream stream(ReadWholeFile(fileName));
    LoadFromStream(stream);
}

void TSchedulerStorage::Assign(const TSchedulerStorage& source) {
    if (&source == this)
        return;
    MemoryStream stream;
    source.SaveToStream(stream);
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
