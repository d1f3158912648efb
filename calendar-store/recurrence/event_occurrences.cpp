// The event operations that find single occurrences of a series.
#include "calendar-store/core/control_event.h"
#include "calendar-store/core/event.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/recurrence/event_occurrence.h"
#include "calendar-store/recurrence/occurrence_calculator.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

double TSchedulerEvent::GetOriginalDate() const {
    const TEventType type = EventType();
    const TSchedulerEvent* pattern = Pattern();
    if ((type != etException && type != etCustom) || !pattern)
        return Start();
    // Occurrence numbers count from the series' first occurrence, whatever the
    // calculator's range.
    TSchedulerOccurrenceCalculator calculator(*pattern, pattern->Start(), kMaxSeriesDate, false);
    if (!calculator.CalcOccurrence(RecurrenceIndex() + 1))
        return Start();
    return calculator.OccurrenceStart();
}

TSchedulerOccurrence TSchedulerEvent::GetOccurrence(double date) {
    TSchedulerOccurrence result;
    if (EventType() != etPattern)
        return result;
    const double day = std::floor(date);
    for (TSchedulerEvent* e = nextException_; e; e = e->nextException_) {
        const double replaced = std::floor(e->GetOriginalDate());
        if (replaced == day) {
            result.Event = e;
            return result;
        }
        if (replaced > day)
            break;
    }
    // The range starts on the day itself: the occurrences before it are
    // counted, not walked, and keep their numbers.
    TSchedulerOccurrenceCalculator calculator(*this, std::max(day, std::floor(Start())), day + 1,
                                              false);
    if (!calculator.GetNextOccurrence() || std::floor(calculator.OccurrenceStart()) != day)
        return result;
    auto occurrence = std::make_unique<TSchedulerControlEvent>(this);
    occurrence->SetStart(calculator.OccurrenceStart());
    occurrence->SetFinish(calculator.OccurrenceFinish());
    occurrence->SetRecurrenceIndex(calculator.OccurrenceIndex());
    occurrence->SetEventType(etOccurrence);
    occurrence->SetParentID(ID());
    occurrence->SetPattern(this);
    result.Event = occurrence.get();
    result.Computed = std::move(occurrence);
    return result;
}

} // namespace kelmo
