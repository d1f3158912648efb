#pragma once
// Calendar files for tests, as the manager publishes them: the calendar
// stream of the given events, each shared with one resource, followed by the
// sections, where every resource is shown to the users and has the rights
// given (by default it may write).
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::test {

struct TestEvent {
    std::string caption;
    std::string resource;
};

inline void writeCalendarFile(const std::string& fileName, const std::vector<TestEvent>& events,
                              const std::string& rt = "W") {
    const std::unique_ptr<TSchedulerStorage> storage = MakeProgramStore();
    std::vector<ResourceRights> rights;
    InUpdate(*storage, [&] {
        double start = 46000.375; // 9:00 on a day in December 2025
        for (const TestEvent& event : events) {
            const auto named = [&](const ResourceRights& row) {
                return row.name == event.resource;
            };
            if (std::none_of(rights.begin(), rights.end(), named)) {
                AddNamedResource(*storage, event.resource);
                rights.push_back({event.resource, rt, "11"});
            }
            TSchedulerEvent* created = storage->createEvent();
            created->SetCaption(event.caption);
            created->SetStart(start);
            created->SetFinish(start + 1.0 / 24);
            created->SetResourceID(Variant(event.resource));
            storage->PostEvents();
            start += 1;
        }
    });
    WriteCalendarFile(fileName, *storage, 2, true, rights);
}

inline std::vector<std::string> captions(const TSchedulerStorage& storage) {
    std::vector<std::string> result;
    for (int index = 0; index < storage.GetEventCount(); ++index)
        result.push_back(storage.GetEvent(index)->Caption());
    return result;
}

} // namespace kelmo::test
