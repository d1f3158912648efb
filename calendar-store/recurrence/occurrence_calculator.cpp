/*
 * Computes the occurrences of a series by day arithmetic, so that the nth one, or the first on or
 * after a day, is found without walking through those before it. A cursor holds an occurrence's
 * number from 0, its day, and an anchor: the week start, month index or year from which the next
 * step is taken. InitTimes checks the pattern and finds the first cursor; Next, AtIndex and
 * OnOrAfter derive the others and must agree on the numbering. StandOn turns a cursor into times.
 * CalcOccurrence and GetOccurrenceCount call InitTimes and so discard the position of a
 * GetNextOccurrence walk.
 */
#include "calendar-store/recurrence/occurrence_calculator.h"

#include "calendar-store/core/date_arith.h"
#include "calendar-store/core/event.h"
#include "calendar-store/locale/scheduler_locale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace kelmo {

using namespace date_arith;

namespace {

// Bit n stands for weekday n, with Sunday as bit 0: 0x3E sets bits 1 to 5, 0x41 sets bits 0 and 6.
constexpr unsigned kWorkDays = 0x3E;    // Monday .. Friday
constexpr unsigned kWeekEndDays = 0x41; // Sunday and Saturday
constexpr std::int64_t kMaxYear = 9999;
// Stands for an occurrence past the end of the calendar; Reachable rejects it.
constexpr std::int64_t kBeyond = kMaxDay + 1;
constexpr std::int64_t kMaxIndex = std::numeric_limits<std::int32_t>::max();
// 3999-12-31, where every series ends.
constexpr std::int64_t kLastSeriesDay = static_cast<std::int64_t>(kMaxSeriesDate);

// The weekdays of a daily or monthly pattern's weekday or weekend-day type.
unsigned DayTypeMask(std::uint8_t dayType) {
    return dayType == dtWeekEndDay ? kWeekEndDays : kWorkDays;
}

// The k-th day (0-based) in the mask counted from `from`, itself in the mask.
std::int64_t NthDayInMask(std::int64_t from, std::int64_t k, unsigned mask) {
    // Jumps whole weeks, then steps through the remaining days. Seven work days after a Wednesday:
    // 7 / 5 gives one week, and the remaining two steps lead from that Wednesday to Friday.
    const int perWeek = std::popcount(mask);
    std::int64_t day = from + k / perWeek * 7;
    for (std::int64_t left = k % perWeek; left > 0; --left)
        day = FirstDayInMask(day + 1, mask);
    return day;
}

// A weekday number of any sign as 0 Sunday .. 6 Saturday.
int Weekday(int day) {
    // The remainder of a negative number is negative or zero, so 7 is added before the second one:
    // -1 becomes 6.
    return ((day % 7) + 7) % 7;
}

// Day numbers far outside the calendar are clamped so that the arithmetic
// on them cannot overflow; the calendar's own bounds decide the rest.
std::int64_t ClampDay(double day) {
    // NaN would pass both comparisons and reach the cast, so callers have to exclude it first.
    if (day < static_cast<double>(kMinDay - 1))
        return kMinDay - 1;
    if (day > static_cast<double>(kBeyond))
        return kBeyond;
    return static_cast<std::int64_t>(std::floor(day));
}

} // namespace

TSchedulerOccurrenceCalculator::TSchedulerOccurrenceCalculator(const TRecurrenceSeries& series,
                                                               double rangeStart,
                                                               double rangeFinish,
                                                               bool reminderMode)
    : TSchedulerOccurrenceCalculator(series, rangeStart, rangeFinish, reminderMode,
                                     FirstDayOfWeek()) {
}

TSchedulerOccurrenceCalculator::TSchedulerOccurrenceCalculator(const TRecurrenceSeries& series,
                                                               double rangeStart,
                                                               double rangeFinish,
                                                               bool reminderMode,
                                                               int firstDayOfWeek)
    : series_(series), rangeStart_(rangeStart), rangeFinish_(rangeFinish),
      reminderMode_(reminderMode), firstDayOfWeek_(Weekday(firstDayOfWeek)) {
    // Bit i of weekPositions_ means the weekday i days after the week's first day. With weeks from
    // Monday, Tuesday becomes position 1 and Sunday position 6, so a higher bit is a later day of
    // the same week.
    for (int i = 0; i < 7; ++i) {
        if ((series_.Data.OccurDays >> ((firstDayOfWeek_ + i) % 7)) & 1u)
            weekPositions_ |= 1u << i;
    }
    daysPerWeek_ = std::popcount(weekPositions_);
    InitTimes();
}

bool TSchedulerOccurrenceCalculator::Restart(double rangeStart, double rangeFinish) {
    // The week positions were built for the first day of the week given at construction. If the
    // locale's value differs, the calculator stays as it was and the caller needs a new one.
    if (firstDayOfWeek_ != Weekday(FirstDayOfWeek()))
        return false;
    rangeStart_ = rangeStart;
    rangeFinish_ = rangeFinish;
    InitTimes();
    return true;
}

void TSchedulerOccurrenceCalculator::InitTimes() {
    // Without a count the series ends at the pattern's finish; with a count the range end takes
    // that place.
    finishLimit_ = series_.Data.Count == 0 ? series_.PatternFinish : rangeFinish_;
    noRangeEnd_ = false;
    noCount_ = false;
    occurrenceStart_ = series_.Start;
    occurrenceFinish_ = series_.Start + series_.Duration;
    cursor_ = TCursor{};
    exhausted_ = false;
    // DayOf also fills patternDay_, from which First starts. The pattern is checked before First
    // runs because the day arithmetic relies on its ranges, such as a period above zero.
    usable_ = IsUsablePattern() && DayOf(series_.Start, patternDay_) &&
              std::isfinite(series_.Duration) && !std::isnan(rangeStart_) &&
              !std::isnan(rangeFinish_);
    if (!usable_)
        return;
    first_ = First();
    usable_ = Reachable(first_);
    // Counts the selected weekdays that the first week has before the first occurrence. AtIndex
    // and OnOrAfter use it to convert between occurrence numbers and places in whole weeks.
    if (usable_ && series_.Data.Recurrence == reWeekly)
        firstPosition_ = PositionsBefore(WeekPositionOf(first_.Day, first_.Anchor));
}

bool TSchedulerOccurrenceCalculator::IsUsablePattern() const {
    const TSchedulerEventRecurrenceInfoData& d = series_.Data;
    const bool knownDayType = d.DayType <= dtSaturday;
    const auto dayNumberFits = [&](int daysInMonth) {
        if (d.DayType == dtDay)
            return d.DayNumber >= 1 && d.DayNumber <= daysInMonth;
        // For types other than dtDay the number is an ordinal from 1 to 5, where 5 means the last
        // one in the month.
        return d.DayNumber >= 1 && d.DayNumber <= 5;
    };
    switch (d.Recurrence) {
    case reDaily:
        return d.Periodicity > 0 && knownDayType;
    case reWeekly:
        return d.Periodicity > 0 && daysPerWeek_ > 0;
    case reMonthly:
        return d.Periodicity > 0 && knownDayType && dayNumberFits(31);
    case reYearly:
        // In a yearly pattern Periodicity is the month and YearPeriodicity the step in years. The
        // month's length is taken from 2000, a leap year, so 29 February is accepted.
        return d.Periodicity >= 1 && d.Periodicity <= 12 && d.YearPeriodicity > 0 && knownDayType &&
               dayNumberFits(DaysInMonth(2000, d.Periodicity));
    default:
        return false;
    }
}

std::int64_t TSchedulerOccurrenceCalculator::GetDayForMonth(std::int64_t year, int month) const {
    const std::int64_t before = EncodeDate(year, month, 1) - 1;
    const int length = DaysInMonth(year, month);
    const int n = series_.Data.DayNumber;
    switch (series_.Data.DayType) {
    case dtDay:
        // A day the month lacks falls on its last day: 31 becomes 30 in April.
        return before + std::min(n, length);
    case dtEveryDay:
        return before + (n == 5 ? length : n);
    case dtWeekDay:
    case dtWeekEndDay: {
        const unsigned mask = DayTypeMask(series_.Data.DayType);
        if (n == 5) {
            // The last matching day is found by walking back from the month's end.
            std::int64_t day = before + length;
            while (((mask >> DayOfWeek(day)) & 1u) == 0)
                --day;
            return day;
        }
        return NthDayInMask(FirstDayInMask(before + 1, mask), n - 1, mask);
    }
    default: {
        const int wanted = series_.Data.DayType - dtSunday;
        // The offset counts from the 1st. For the fifth Friday of a 30-day month that begins on a
        // Wednesday it is 2 + 28 = 30, past the last offset 29, so one week is taken off and the
        // 24th, the last Friday, results. Ordinals 1 to 4 reach at most 27 and fit any month.
        int offset = (wanted - DayOfWeek(before + 1) + 7) % 7 + 7 * (n - 1);
        if (offset > length - 1)
            offset -= 7;
        return before + 1 + offset;
    }
    }
}

std::int64_t TSchedulerOccurrenceCalculator::DayOfMonthIndex(std::int64_t monthIndex) const {
    // Checked before the conversion, so no day is computed for a year after 9999.
    if (monthIndex > MonthIndex(kMaxYear, 12))
        return kBeyond;
    const std::int64_t year = FloorDiv(monthIndex, 12);
    // A month index is the year times 12 plus the month from 0: 24010 is year 2000 and remainder
    // 10, hence month 11.
    return GetDayForMonth(year, static_cast<int>(monthIndex - year * 12) + 1);
}

int TSchedulerOccurrenceCalculator::WeekPositionOf(std::int64_t day, std::int64_t weekStart) const {
    return static_cast<int>(day - weekStart);
}

int TSchedulerOccurrenceCalculator::FirstPositionFrom(int position) const {
    // Shifting right and back clears the positions below the given one. With positions 1 and 5
    // selected, a search from 2 leaves 5. Position 7 lies past the week and gives -1.
    const unsigned rest = position >= 7 ? 0u : weekPositions_ >> position << position;
    return rest == 0 ? -1 : std::countr_zero(rest);
}

int TSchedulerOccurrenceCalculator::PositionsBefore(int position) const {
    return std::popcount(weekPositions_ & ((1u << position) - 1u));
}

// Each round clears the lowest set bit, so n counts from 0 and must be below daysPerWeek_.
int TSchedulerOccurrenceCalculator::NthPosition(int n) const {
    unsigned rest = weekPositions_;
    for (; n > 0; --n)
        rest &= rest - 1u;
    return std::countr_zero(rest);
}

TSchedulerOccurrenceCalculator::TCursor TSchedulerOccurrenceCalculator::First() const {
    const TSchedulerEventRecurrenceInfoData& d = series_.Data;
    const std::int64_t s = patternDay_;
    switch (d.Recurrence) {
    case reDaily:
        if (d.DayType == dtWeekDay || d.DayType == dtWeekEndDay)
            return {0, FirstDayInMask(s, DayTypeMask(d.DayType)), 0};
        return {0, s, 0};
    case reWeekly: {
        std::int64_t weekStart = s - DayOfWeek(s) + firstDayOfWeek_;
        // The week's first day can land after the start: for a Sunday in weeks from Monday it
        // gives the next day, so the week before is the right one.
        if (weekStart > s)
            weekStart -= 7;
        int position = FirstPositionFrom(WeekPositionOf(s, weekStart));
        // No selected weekday is left in the start's week, so the series begins in the very next
        // one whatever its period. That week becomes the anchor from which the period is counted.
        if (position < 0) {
            weekStart += 7;
            position = FirstPositionFrom(0);
        }
        return {0, weekStart + position, weekStart};
    }
    case reMonthly: {
        const std::int64_t month = MonthIndexOfDay(s);
        return {0, DayOfMonthIndex(month), month};
    }
    default: {
        std::int64_t year = DecodeDate(s).Year;
        std::int64_t day = GetDayForMonth(year, d.Periodicity);
        // The date has already passed in the start's year, so the series begins a year later.
        if (day < s)
            day = GetDayForMonth(++year, d.Periodicity);
        return {0, day, year};
    }
    }
}

TSchedulerOccurrenceCalculator::TCursor
TSchedulerOccurrenceCalculator::Next(const TCursor& c) const {
    const TSchedulerEventRecurrenceInfoData& d = series_.Data;
    const std::int64_t index = c.Index + 1;
    switch (d.Recurrence) {
    case reDaily:
        if (d.DayType == dtEveryDay)
            return {index, c.Day + d.Periodicity, 0};
        // The types other than dtEveryDay step to the next day in their mask and do not use
        // Periodicity.
        return {index, FirstDayInMask(c.Day + 1, DayTypeMask(d.DayType)), 0};
    case reWeekly: {
        // The rest of the current week comes first; only when it is used up does the period skip
        // ahead from the week's start.
        const int position = FirstPositionFrom(WeekPositionOf(c.Day, c.Anchor) + 1);
        if (position >= 0)
            return {index, c.Anchor + position, c.Anchor};
        const std::int64_t weekStart = c.Anchor + 7 * static_cast<std::int64_t>(d.Periodicity);
        return {index, weekStart + FirstPositionFrom(0), weekStart};
    }
    case reMonthly: {
        // Steps from the month, not from the day, so a day 31 cut to 28 in February is 31 again in
        // March.
        const std::int64_t month = c.Anchor + d.Periodicity;
        return {index, DayOfMonthIndex(month), month};
    }
    default: {
        const std::int64_t year = c.Anchor + d.YearPeriodicity;
        return {index, year > kMaxYear ? kBeyond : GetDayForMonth(year, d.Periodicity), year};
    }
    }
}

TSchedulerOccurrenceCalculator::TCursor
TSchedulerOccurrenceCalculator::AtIndex(std::int64_t index) const {
    const TSchedulerEventRecurrenceInfoData& d = series_.Data;
    if (index == 0)
        return first_;
    switch (d.Recurrence) {
    case reDaily:
        if (d.DayType == dtEveryDay)
            return {index, first_.Day + index * d.Periodicity, 0};
        if (d.DayType == dtWeekDay || d.DayType == dtWeekEndDay)
            return {index, NthDayInMask(first_.Day, index, DayTypeMask(d.DayType)), 0};
        // A daily pattern of the remaining types has its start day as occurrence 0, whatever the
        // weekday, and work days after it. From a Saturday start, number 1 is Monday and number 2
        // is Tuesday.
        return {index,
                NthDayInMask(FirstDayInMask(first_.Day + 1, kWorkDays), index - 1, kWorkDays), 0};
    case reWeekly: {
        // Counts places from the start of the first week. With positions 1, 3 and 5 and a first
        // occurrence at 3, firstPosition_ is 1; number 4 is slot 5, so week 1 and remainder 2,
        // which is position 5.
        const std::int64_t slot = index + firstPosition_;
        const std::int64_t week = slot / daysPerWeek_;
        const std::int64_t span = 7 * static_cast<std::int64_t>(d.Periodicity);
        // Compares by division before multiplying, so a large number or period cannot carry the
        // week past the calendar.
        if (week > (kMaxDay - first_.Anchor) / span)
            return {index, kBeyond, 0};
        const std::int64_t weekStart = first_.Anchor + week * span;
        return {index, weekStart + NthPosition(static_cast<int>(slot % daysPerWeek_)), weekStart};
    }
    case reMonthly: {
        const std::int64_t month = first_.Anchor + index * d.Periodicity;
        return {index, DayOfMonthIndex(month), month};
    }
    default: {
        const std::int64_t year = first_.Anchor + index * d.YearPeriodicity;
        return {index, year > kMaxYear ? kBeyond : GetDayForMonth(year, d.Periodicity), year};
    }
    }
}

TSchedulerOccurrenceCalculator::TCursor
TSchedulerOccurrenceCalculator::OnOrAfter(std::int64_t day) const {
    const TSchedulerEventRecurrenceInfoData& d = series_.Data;
    if (day <= first_.Day)
        return first_;
    switch (d.Recurrence) {
    case reDaily:
        // Rounds the division up: with first day 100, period 3 and day 104, (4 + 2) / 3 gives
        // number 2, day 106.
        if (d.DayType == dtEveryDay)
            return AtIndex((day - first_.Day + d.Periodicity - 1) / d.Periodicity);
        if (d.DayType == dtWeekDay || d.DayType == dtWeekEndDay) {
            const unsigned mask = DayTypeMask(d.DayType);
            // The matching days from the first occurrence up to but not including this day are the
            // occurrences before it, so their count is the number wanted.
            return {CountDaysInMask(first_.Day, day, mask), FirstDayInMask(day, mask), 0};
        }
        return {1 + CountDaysInMask(first_.Day + 1, day, kWorkDays), FirstDayInMask(day, kWorkDays),
                0};
    case reWeekly: {
        const std::int64_t span = 7 * static_cast<std::int64_t>(d.Periodicity);
        std::int64_t week = (day - first_.Anchor) / span;
        const std::int64_t offset = day - first_.Anchor - week * span;
        // An offset of 7 or more lies in the weeks that the period skips; the search then goes on
        // in the next week of the series.
        int position = offset < 7 ? FirstPositionFrom(static_cast<int>(offset)) : -1;
        if (position < 0) {
            ++week;
            position = FirstPositionFrom(0);
        }
        const std::int64_t weekStart = first_.Anchor + week * span;
        // Full weeks times selected days, plus those earlier in this week, less those missing from
        // the first. With positions 1, 3 and 5, a first occurrence at 3 and a two-week period, day
        // 9 after the anchor leads to week 1, position 1: 3 + 0 - 1 = 2.
        return {week * daysPerWeek_ + PositionsBefore(position) - firstPosition_,
                weekStart + position, weekStart};
    }
    default: {
        const bool monthly = d.Recurrence == reMonthly;
        const std::int64_t target = monthly ? MonthIndexOfDay(day) : DecodeDate(day).Year;
        const std::int64_t step = monthly ? d.Periodicity : d.YearPeriodicity;
        // Lands on the last period not after the target, so one further step is enough. For the
        // 15th of every third month from January, 20 May first gives 15 April and then 15 July.
        TCursor c = AtIndex(std::max<std::int64_t>(0, FloorDiv(target - first_.Anchor, step)));
        return c.Day < day ? Next(c) : c;
    }
    }
}

std::int64_t TSchedulerOccurrenceCalculator::CountBefore(std::int64_t day) const {
    // Numbers start at 0, so the number of the first occurrence on or after a day is also the
    // count of those before it.
    return day <= first_.Day ? 0 : OnOrAfter(day).Index;
}

bool TSchedulerOccurrenceCalculator::Reachable(const TCursor& c) const {
    return c.Day <= kMaxDay && c.Index <= kMaxIndex;
}

bool TSchedulerOccurrenceCalculator::IsValid(const TCursor& c) const {
    const double date = static_cast<double>(c.Day);
    if (c.Day > kLastSeriesDay)
        return false;
    if (!noRangeEnd_ && date > rangeFinish_)
        return false;
    // A count alone decides the end here; the finish limit is not consulted.
    if (!noCount_ && series_.Data.Count > 0)
        return c.Index < series_.Data.Count;
    // In reminder mode an occurrence still passes up to 14 days after the finish limit.
    return date <= finishLimit_ || (reminderMode_ && date - 14 <= finishLimit_);
}

void TSchedulerOccurrenceCalculator::StandOn(const TCursor& c) {
    // Swaps only the day part, so the time of day and the duration stay: 100.375 to 100.5 moved to
    // day 107 becomes 107.375 to 107.5. The old day is read before either time changes.
    const double previousDay = std::floor(occurrenceStart_);
    const double day = static_cast<double>(c.Day);
    occurrenceFinish_ = occurrenceFinish_ - previousDay + day;
    occurrenceStart_ = occurrenceStart_ - previousDay + day;
    cursor_ = c;
}

bool TSchedulerOccurrenceCalculator::MoveTo(const TCursor& c) {
    // Ends the walk until the next InitTimes. An occurrence that is reachable but not valid still
    // becomes the current one; only the result tells them apart.
    if (!Reachable(c)) {
        exhausted_ = true;
        return false;
    }
    StandOn(c);
    return IsValid(c);
}

std::int64_t TSchedulerOccurrenceCalculator::FirstCountedDay() const {
    // Reminder mode starts from the pattern's own first day and ignores the range start.
    return reminderMode_ ? patternDay_ : ClampDay(rangeStart_);
}

bool TSchedulerOccurrenceCalculator::GetNextOccurrence() {
    if (!usable_ || exhausted_)
        return false;
    // A negative index means that the walk has not begun, so the first call jumps to the starting
    // day and later calls go on from the cursor.
    return MoveTo(cursor_.Index < 0 ? OnOrAfter(FirstCountedDay()) : Next(cursor_));
}

bool TSchedulerOccurrenceCalculator::CalcOccurrence(int n) {
    InitTimes();
    // Set after InitTimes, which resets all three: the nth occurrence is sought regardless of the
    // range, the count and the pattern's finish.
    finishLimit_ = kMaxSeriesDate;
    noCount_ = true;
    noRangeEnd_ = true;
    if (n <= 0 || !usable_)
        return false;
    // n counts from 1, cursor numbers from 0.
    const TCursor wanted = AtIndex(n - 1);
    if (Reachable(wanted) && wanted.Day <= kLastSeriesDay) {
        StandOn(wanted);
        return true;
    }
    // The series has ended by then: its last occurrence is the nearest.
    const TCursor after = OnOrAfter(kLastSeriesDay + 1);
    // The times then hold that last occurrence although the result is false.
    if (after.Index > 0)
        StandOn(AtIndex(after.Index - 1));
    return false;
}

int TSchedulerOccurrenceCalculator::GetOccurrenceCount(double date) {
    InitTimes();
    if (!usable_ || std::isnan(date))
        return 0;
    double last = std::min({date, rangeFinish_, static_cast<double>(kLastSeriesDay)});
    // The finish limit applies only to a series without a count, with the same 14 days for
    // reminders as in IsValid.
    if (series_.Data.Count <= 0)
        last = std::min(last, reminderMode_ ? finishLimit_ + 14 : finishLimit_);
    if (std::isnan(last))
        return 0;
    // CountBefore leaves out its own day, so the day after is passed to include the last one.
    std::int64_t upper = CountBefore(ClampDay(last) + 1);
    if (series_.Data.Count > 0)
        upper = std::min<std::int64_t>(upper, series_.Data.Count);
    // Occurrences before the starting day use up the count as well: with a count of 10, 12 up to
    // the end and 4 before the start, 10 - 4 = 6 remain.
    const std::int64_t count = upper - CountBefore(FirstCountedDay());
    // The difference is negative when the series ends before the starting day; that counts as 0.
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaxIndex));
}

} // namespace kelmo
