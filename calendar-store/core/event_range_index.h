// A time index over a store's events, so that listing one week of a large
// calendar does not visit every event object. It is rebuilt on demand after
// any change of the records or of an event's values.
#pragma once

#include <cstdint>
#include <vector>

namespace kelmo {

class TSchedulerEvent;

class TEventRangeIndex {
public:
    // The list positions, ascending, of every event that may meet
    // [start, finish] with both ends included, and of every pattern (whose
    // occurrences may meet it). Other events cannot meet the range.
    const std::vector<int>& Candidates(const std::vector<TSchedulerEvent*>& events,
                                       std::uint64_t version, double start, double finish);

private:
    struct Entry {
        double start;
        double finish;
        int index;
    };
    void Build(const std::vector<TSchedulerEvent*>& events);

    std::vector<Entry> entries_; // plain events and custom occurrences, by start
    std::vector<int> patterns_;
    double maxDuration_ = 0;
    std::uint64_t version_ = 0;
    bool built_ = false;
    std::vector<int> result_;
};

} // namespace kelmo
