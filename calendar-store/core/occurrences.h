// The seam through which the store reaches the occurrence calculator: every
// place that needs the dates of a series (listing a range, turning an
// occurrence into a record, the actual time range) asks this factory. Until a
// calculator is plugged in, the factory answers none and patterns expand to
// no occurrences.
#pragma once

#include <memory>

namespace kelmo {

class TSchedulerEvent;

class IOccurrenceCalculator {
public:
    virtual ~IOccurrenceCalculator() = default;
    // Advances to the next occurrence; false when none is left in the range.
    virtual bool GetNextOccurrence() = 0;
    virtual double OccurrenceStart() const = 0;
    virtual double OccurrenceFinish() const = 0;
    // 0 for the first occurrence of the series.
    virtual int OccurrenceIndex() const = 0;
    // Steps through the same series again, from its start, for another range
    // in the same mode; false when it cannot, and a new calculator is needed.
    virtual bool Restart(double /*rangeStart*/, double /*rangeFinish*/) { return false; }
};

// A calculator for the event's series over [rangeStart, rangeFinish], or none.
// The store asks through its virtual CreateOccurrenceCalculator, which calls
// this by default.
std::unique_ptr<IOccurrenceCalculator> CreateOccurrenceCalculator(const TSchedulerEvent& event,
                                                                  double rangeStart,
                                                                  double rangeFinish,
                                                                  bool reminderMode);

} // namespace kelmo
