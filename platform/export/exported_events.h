#pragma once
// The events of a calendar as the exports write them: every field as clean
// text (see export_text.h), and start and finish as date-times for the
// formats that keep them as such.
#include "platform/export/export_fields.h"

#include <QString>
#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class TSchedulerEvent;
class TSchedulerFilteredEventList;

struct ExportedEvent {
    std::array<QString, kExportFieldCount> texts;
    double start = 0;
    double finish = 0;

    const QString& text(ExportField field) const { return texts[static_cast<int>(field)]; }
};

// The events an export writes. With start and finish both the null date:
// every stored event once (a plain event; a pattern, with the description of
// its recurrence; a changed occurrence of a series as an event of its own;
// deleted occurrences left out). Otherwise the events and the occurrences
// that meet [start, finish], both ends included. Either way a changed
// occurrence shows its series' values where it holds none of its own, as
// the calendar shows it. Ordered by start, then by finish. An event is made
// into its texts only when it is reached, so an export holds the texts of
// one event at a time, however many it writes.
class ExportedEvents {
public:
    // No events.
    ExportedEvents();
    ExportedEvents(TCustomSchedulerStorage& storage, double start, double finish);
    ~ExportedEvents();
    ExportedEvents(const ExportedEvents&) = delete;
    ExportedEvents& operator=(const ExportedEvents&) = delete;

    class Iterator;
    Iterator begin() const;
    Iterator end() const;

private:
    struct Entry {
        const TSchedulerEvent* event;
        double start;
        double finish;
    };

    const TCustomSchedulerStorage* storage_ = nullptr;
    // Holds the occurrences of a range while the export runs.
    std::unique_ptr<TSchedulerFilteredEventList> occurrences_;
    std::vector<Entry> entries_;
};

class ExportedEvents::Iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ExportedEvent;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ExportedEvent;

    Iterator(const TCustomSchedulerStorage* storage, std::vector<Entry>::const_iterator entry)
        : storage_(storage), entry_(entry) {}
    ExportedEvent operator*() const;
    Iterator& operator++() {
        ++entry_;
        return *this;
    }
    bool operator==(const Iterator& other) const { return entry_ == other.entry_; }

private:
    const TCustomSchedulerStorage* storage_;
    std::vector<Entry>::const_iterator entry_;
};

} // namespace kelmo
