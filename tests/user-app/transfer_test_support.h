#pragma once
// Files and folders for the transfer tests.
#include "calendar-store/core/event.h"
#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace kelmo::test {

// Bytes that differ from their neighbours, so that a shifted or repeated
// chunk shows.
inline QByteArray pattern(qsizetype size, int seed = 0) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char(i * 7 + i / 251 + seed);
    }
    return bytes;
}

// A calendar file of exactly the given size, from about 1 KB on, that loads:
// one event whose notes fill it with letters that differ from their
// neighbours and with the seed. Empty for a size that it cannot have.
inline QByteArray calendarOfSize(qsizetype size, int seed = 0) {
    const std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    TSchedulerEvent* event = store->createEvent();
    event->SetCaption("Filled");
    event->SetStart(46000.375);
    event->SetFinish(46000.5);
    qsizetype length = 0;
    for (int attempt = 0; attempt < 4 && length >= 0; ++attempt) {
        std::string notes(std::size_t(length), ' ');
        for (std::size_t i = 0; i < notes.size(); ++i)
            notes[i] = char('a' + (i * 7 + i / 251 + std::size_t(seed)) % 26);
        event->SetMessage(notes);
        event->Post();
        const std::string bytes = store->GetBinaryData();
        if (qsizetype(bytes.size()) == size)
            return QByteArray::fromStdString(bytes);
        length += size - qsizetype(bytes.size());
    }
    return {};
}

// The text repeated until the file is long enough to be taken for a calendar.
inline QByteArray calendarSized(const QByteArray& text) {
    QByteArray bytes = text;
    while (bytes.size() < qsizetype(SmallestCalendarFileSize())) {
        bytes += ' ' + text;
    }
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry of a folder, to show that no temporary or stray file is left.
inline QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace kelmo::test
