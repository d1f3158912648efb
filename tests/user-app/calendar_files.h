#pragma once
// Calendar files for tests: the calendar stream of the given events, each
// shared with one resource, followed by the sections that follow every
// calendar file.
#include "core/custom_fields.h"
#include "core/storage.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::test {

struct TestEvent {
    std::string caption;
    std::string resource;
};

inline void writeCalendarFile(const std::string& fileName, const std::vector<TestEvent>& events) {
    TSchedulerStorage storage;
    DeclareProgramCustomFields(storage);
    storage.BeginUpdate();
    double start = 46000.375; // 9:00 on a day in December 2025
    for (const TestEvent& event : events) {
        TSchedulerEvent* created = storage.createEvent();
        created->SetCaption(event.caption);
        created->SetStart(start);
        created->SetFinish(start + 1.0 / 24);
        created->SetResourceID(Variant(event.resource));
        storage.PostEvents();
        start += 1;
    }
    storage.EndUpdate();
    storage.SaveToFile(fileName);
    std::ofstream(fileName, std::ios::binary | std::ios::app)
        << "[ResourcesView]\r\nResourcesPerPage=2\r\n[EventPresence]\r\nEvents=Yes\r\n";
}

inline std::vector<std::string> captions(const TSchedulerStorage& storage) {
    std::vector<std::string> result;
    for (int index = 0; index < storage.GetEventCount(); ++index)
        result.push_back(storage.GetEvent(index)->Caption());
    return result;
}

} // namespace kelmo::test
