/*
 * Finds the events that may meet a time range without visiting each one. Build sorts the simple
 * events by start and remembers the longest duration; Candidates rebuilds when the version
 * differs, scans the starts that could reach the range and adds the patterns. The result lives in
 * a member that the next call overwrites.
 */
#include "calendar-store/core/event_range_index.h"

#include "calendar-store/core/event.h"

#include <algorithm>

namespace kelmo {

namespace {
// Keeps the lower search bound safely below any start whose finish meets the range.
constexpr double kSlack = 1.0 / 86400.0;
} // namespace

void TEventRangeIndex::Build(const std::vector<TSchedulerEvent*>& events) {
    entries_.clear();
    patterns_.clear();
    maxDuration_ = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TSchedulerEvent* event = events[i];
        switch (event->EventType()) {
        case etNone:
        case etCustom: {
            const double start = event->Start();
            const double finish = event->Finish();
            entries_.push_back({start, finish, static_cast<int>(i)});
            maxDuration_ = std::max(maxDuration_, finish - start);
            break;
        }
        case etPattern:
            patterns_.push_back(static_cast<int>(i));
            break;
        default:
            break;
        }
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

const std::vector<int>& TEventRangeIndex::Candidates(const std::vector<TSchedulerEvent*>& events,
                                                     std::uint64_t version, double start,
                                                     double finish) {
    if (!built_ || version != version_) {
        Build(events);
        version_ = version;
        built_ = true;
    }
    result_ = patterns_;
    // An event can start before the range and still reach it: with a longest duration of 3 and a
    // start of 100, the search begins just under 97.
    auto first = std::lower_bound(entries_.begin(), entries_.end(), start - maxDuration_ - kSlack,
                                  [](const Entry& e, double bound) { return e.start < bound; });
    for (auto it = first; it != entries_.end() && it->start <= finish; ++it) {
        if (it->finish >= start)
            result_.push_back(it->index);
    }
    // Back to list order, patterns among the events, as the positions were gathered by start.
    std::sort(result_.begin(), result_.end());
    return result_;
}

} // namespace kelmo
