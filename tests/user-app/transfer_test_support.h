#pragma once
// Files and folders for the transfer tests.
#include "user-app/calendar/calendar_file_reader.h"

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
