// Where the calculator meets the store's events: the series an event belongs
// to, and the factory through which the store asks for calculators.
#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/recurrence/occurrence_calculator.h"

namespace kelmo {

TRecurrenceSeries TRecurrenceSeries::Of(const TSchedulerEvent& event) {
    const TSchedulerEventRecurrenceInfo& info = event.RecurrenceInfo();
    const TSchedulerEvent* timeSource = &event;
    if (event.EventType() != etPattern && event.Pattern())
        timeSource = event.Pattern();
    TRecurrenceSeries series;
    series.Start = timeSource->Start();
    series.Duration = timeSource->Duration();
    series.Data = StringToRecurrenceInfoData(info.GetData());
    // The recurrence info's Finish, read from the record already at hand.
    series.PatternFinish = series.Data.Finish - event.TimeBias();
    return series;
}

TSchedulerOccurrenceCalculator::TSchedulerOccurrenceCalculator(const TSchedulerEvent& event,
                                                               double rangeStart,
                                                               double rangeFinish,
                                                               bool reminderMode)
    : TSchedulerOccurrenceCalculator(TRecurrenceSeries::Of(event), rangeStart, rangeFinish,
                                     reminderMode) {
}

std::unique_ptr<IOccurrenceCalculator> CreateOccurrenceCalculator(const TSchedulerEvent& event,
                                                                  double rangeStart,
                                                                  double rangeFinish,
                                                                  bool reminderMode) {
    return std::make_unique<TSchedulerOccurrenceCalculator>(event, rangeStart, rangeFinish,
                                                            reminderMode);
}

} // namespace kelmo
