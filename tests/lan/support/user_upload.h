#pragma once
// A user program's upload ".\kelmoschLAN2" for the multi-host tests: the
// user's own section, one meeting and a weekly series with one deleted
// occurrence, three event records in all.
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "tests/support/scheduler_sample.h"

#include <QString>
#include <string>

namespace kelmo::lan {

inline constexpr const char* kUploadedMeeting = "Moved meeting";

inline void writeUserUpload(const QString& path, const std::string& user) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        AddNamedResource(*store, user);
        sample::AddStandUpWithDeletedOccurrence(*store, user);
        TSchedulerEvent* event = store->createEvent();
        event->SetCaption(kUploadedMeeting);
        event->SetStart(46010.375);
        event->SetFinish(46010.5);
        event->SetResourceID(Variant(user));
        event->Post();
    });
    WriteCalendarFile(path.toStdString(), *store, 2, true);
}

} // namespace kelmo::lan
