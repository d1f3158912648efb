// The members of the recurrence info that need the occurrence calculator:
// the end of a series, the judgement of a pattern and the move onto its first
// occurrence, and the occurrences of one period.
#include "calendar-store/core/date_arith.h"
#include "calendar-store/core/errors.h"
#include "calendar-store/core/event.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/recurrence/occurrence_calculator.h"

#include <algorithm>
#include <cmath>

namespace kelmo {
namespace {

// A date long before any event: the end date of a series without end.
constexpr double kNoEndDate = -700000.0;
// Daily and weekly patterns are checked for overlaps over this many days.
constexpr double kOverlapLookAhead = 14.0;

} // namespace

// Drops the time of day, so calculators given this as range start begin at midnight and do not
// miss an occurrence on the first day.
double TSchedulerEventRecurrenceInfo::Start() const {
    return std::floor(owner_->Start());
}

void TSchedulerEventRecurrenceInfo::SetStart(double value) {
    owner_->MoveTo(value);
}

// Count selects the case: negative gives the no-end marker, 0 the stored Finish capped at the last
// series date, and a positive value the date of that occurrence. Ten daily occurrences from 1
// January end on 10 January.
double TSchedulerEventRecurrenceInfo::GetEndDate() const {
    const std::int32_t count = Count();
    if (count < 0)
        return kNoEndDate;
    if (count == 0)
        return Finish() > kMaxSeriesDate ? kMaxSeriesDate : Finish();
    TSchedulerOccurrenceCalculator calculator(*owner_, Start(), kMaxSeriesDate, false);
    // The result can be ignored: if the series runs out before this number, the calculator stands
    // on its last occurrence, whose date is then the end.
    calculator.CalcOccurrence(count);
    return std::min(std::floor(calculator.OccurrenceStart()), kMaxSeriesDate);
}

TRecurrenceValidStatus TSchedulerEventRecurrenceInfo::GetDailyPatternStatus() const {
    switch (DayType()) {
    case dtEveryDay:
        return Periodicity() > 0 ? rvsValid : rvsInvalidPattern;
    case dtWeekDay:
        return Periodicity() == 1 ? rvsValid : rvsInvalidPattern;
    default:
        return rvsInvalidPattern;
    }
}

TRecurrenceValidStatus TSchedulerEventRecurrenceInfo::GetWeeklyPatternStatus() const {
    // Bit 7 names no weekday.
    return Periodicity() > 0 && (OccurDays() & 0x7F) != 0 ? rvsValid : rvsInvalidPattern;
}

TRecurrenceValidStatus TSchedulerEventRecurrenceInfo::GetMonthlyPatternStatus() const {
    if (Periodicity() <= 0)
        return rvsInvalidPattern;
    if (DayType() != dtDay)
        return rvsValid;
    const std::int32_t day = DayNumber();
    if (day < 1 || day > 31)
        return rvsInvalidPattern;
    // Days 29 to 31 are missing from some months. This status is not a refusal, so GetValidStatus
    // still goes on to check the duration.
    return day >= 29 ? rvsReplaceOccurrenceDate : rvsValid;
}

TRecurrenceValidStatus TSchedulerEventRecurrenceInfo::GetYearlyPatternStatus() const {
    // Yearly rules keep the month in Periodicity.
    const std::int32_t month = Periodicity();
    if (month < 1 || month > 12)
        return rvsInvalidPattern;
    if (DayType() != dtDay)
        return rvsValid;
    // A leap year, so that 29 February is accepted.
    const std::int32_t day = DayNumber();
    // Unlike a monthly rule, a date its month never has, such as 31 April, is refused.
    return day >= 1 && day <= date_arith::DaysInMonth(2000, month) ? rvsValid : rvsInvalidPattern;
}

TRecurrenceValidStatus TSchedulerEventRecurrenceInfo::GetValidStatus() const {
    if (!owner_->IsRecurring())
        return rvsValid;
    TRecurrenceValidStatus status;
    switch (Recurrence()) {
    case reDaily:
        status = GetDailyPatternStatus();
        break;
    case reWeekly:
        status = GetWeeklyPatternStatus();
        break;
    case reMonthly:
        status = GetMonthlyPatternStatus();
        break;
    case reYearly:
        status = GetYearlyPatternStatus();
        break;
    default:
        status = rvsInvalidPattern;
        break;
    }
    // Other statuses are kept and returned at the end unless the duration check fails.
    if (status == rvsInvalidPattern)
        return status;

    TSchedulerOccurrenceCalculator calculator(*owner_, Start(), kMaxSeriesDate, false);
    if (!calculator.GetNextOccurrence())
        return rvsInvalidDuration;
    // A single occurrence has no successor to overlap.
    if (Count() == 1)
        return status;
    const bool allDay = owner_->AllDayEvent();
    // Monthly and yearly rules compare just the first two occurrences. Daily and weekly ones go
    // on, because gaps within a week differ: on Monday and Thursday, a four-day event fits from
    // Thursday to Monday but not from Monday to Thursday.
    const bool checkOnce = Recurrence() == reMonthly || Recurrence() == reYearly;
    double previousFinish = calculator.OccurrenceFinish();
    const double lookAheadLimit = calculator.OccurrenceStart() + kOverlapLookAhead;
    while (calculator.GetNextOccurrence()) {
        const double start = calculator.OccurrenceStart();
        const bool overlaps =
            allDay ? std::floor(previousFinish) > std::floor(start) : start < previousFinish;
        if (overlaps)
            return rvsInvalidDuration;
        previousFinish = calculator.OccurrenceFinish();
        // Tested after the comparison, so the first occurrence past the limit is still checked
        // against the one before it.
        if (checkOnce || start > lookAheadLimit)
            break;
    }
    return status;
}

void TSchedulerEventRecurrenceInfo::Validate() {
    // Moves the event onto a date its own rule selects. A weekly Monday rule starting on Tuesday 2
    // January 2024 moves to 8 January.
    TSchedulerOccurrenceCalculator calculator(*owner_, Start(), kMaxSeriesDate, false);
    if (!calculator.GetNextOccurrence())
        SchedulerError(errors::InvalidRecurrencePattern);
    owner_->MoveTo(calculator.OccurrenceStart());
}

bool TSchedulerEventRecurrenceInfo::GetOccurrences(TSchedulerFilteredEventList& list, double start,
                                                   double finish) const {
    const TSchedulerEvent* pattern = owner_->Pattern();
    // For an exception or occurrence the caller's start is replaced by the pattern's.
    if (owner_->EventType() != etPattern && pattern)
        start = pattern->Start();
    // The start is cut to midnight so that its whole day is in the range; finish is passed as
    // given.
    list.Init(std::floor(start), finish, owner_->Storage());
    if (owner_->EventType() == etPattern) {
        list.CheckEvent(owner_, Variant::Null());
        list.Changed();
    }
    return list.GetCount() > 0;
}

} // namespace kelmo
