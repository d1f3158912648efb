// Shared fixtures of the calendar file and group exchange tests: a scheduler
// view that records what it is told, a folder of its own per test, and
// events made the way the programs make them.
#pragma once

#include "calendar-store/core/storage.h"
#include "platform/files/whole_file.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/calendar_view.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo::test {

struct RecordingView : CalendarView {
    int perPage = 1;
    int refreshes = 0;
    int selectionClears = 0;
    bool enabled = true;
    int ResourcesPerPage() const override { return perPage; }
    void SetResourcesPerPage(int count) override { perPage = count; }
    void FullRefresh() override { ++refreshes; }
    void ClearEventSelection() override { ++selectionClears; }
    void SetEnabled(bool on) override { enabled = on; }
};

// Counts a store's notices that its calendar was replaced, as its views hear them.
class ReplacedNotices : ISchedulerStorageListener {
public:
    explicit ReplacedNotices(TSchedulerStorage& store) : store_(store) { store.AddListener(this); }
    ~ReplacedNotices() override { store_.RemoveListener(this); }
    int count = 0;

private:
    void StorageChanged(TCustomSchedulerStorage*) override {}
    void StorageRemoved(TCustomSchedulerStorage*) override {}
    void CalendarReplaced(TCustomSchedulerStorage*) override { ++count; }
    TSchedulerStorage& store_;
};

class TestFolder {
public:
    std::filesystem::path Path() const { return dir_.path().toStdString(); }
    std::string File(const std::string& name) const { return (Path() / name).string(); }

private:
    QTemporaryDir dir_;
};

inline std::string Bytes(const std::string& path) {
    return readWholeFile(path).value_or(std::string());
}

inline TSchedulerEvent* AddEvent(TSchedulerStorage& store, const std::string& caption,
                                 const Variant& resourceID = Variant::Null(),
                                 double start = 45420.375) {
    TSchedulerEvent* event = store.createEvent();
    event->SetCaption(caption);
    event->SetStart(start);
    event->SetFinish(start + 1.0 / 24);
    if (!resourceID.IsNull())
        event->SetResourceID(resourceID);
    event->Post();
    return event;
}

inline std::vector<std::string> Captions(const TSchedulerStorage& store) {
    std::vector<std::string> captions;
    for (int index = 0; index < store.GetEventCount(); ++index)
        captions.push_back(store.GetEvent(index)->Caption());
    return captions;
}

inline std::vector<std::string> ResourceNames(const TSchedulerStorage& store) {
    std::vector<std::string> names;
    for (int index = 0; index < store.GetResourceCount(); ++index)
        names.push_back(store.GetResourceName(index));
    return names;
}

// A store of the schema before one custom field existed.
inline std::unique_ptr<TSchedulerStorage> OlderStore(const std::string& missingField) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    TSchedulerStorageFields& fields = store->CustomFields();
    fields.Delete(fields.IndexOf(fields.ItemByName(missingField)));
    return store;
}

} // namespace kelmo::test
