#pragma once
// The document commands' tests: calendar files of a weekly series with
// exceptions and one appointment of its own caption, the PathFile a settings
// file holds, and a file's bytes.
#include "platform/files/profile_file.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "tests/shared-app/backup_test_support.h"

#include <QFile>
#include <QString>
#include <string>
#include <vector>

namespace kelmo::test {

// The series and the appointment belong to the first resource.
inline void writeDocumentFile(const std::string& file, const std::vector<std::string>& resources,
                              const std::string& appointment,
                              const std::vector<ResourceRights>& rights = {}) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        for (const std::string& name : resources)
            AddNamedResource(*store, name);
        TSchedulerEvent* event = store->createEvent();
        event->SetCaption(appointment);
        event->SetStart(kFirstMonday + 3 + 14.0 / 24);
        event->SetFinish(kFirstMonday + 3 + 15.0 / 24);
        event->SetResourceID(Variant(resources.front()));
        event->Post();
    });
    addSeriesWithExceptions(*store, resources.front());
    WriteCalendarFile(file, *store, 2, true, rights);
}

inline std::string pathFileIn(const QString& settingsFile) {
    return ProfileFile(settingsFile.toStdString()).readString("KelmoCalendar", "PathFile", "");
}

inline QByteArray bytesOf(const std::string& file) {
    QFile opened(QString::fromStdString(file));
    return opened.open(QIODevice::ReadOnly) ? opened.readAll() : QByteArray();
}

} // namespace kelmo::test
