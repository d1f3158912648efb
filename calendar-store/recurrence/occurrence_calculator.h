#pragma once
// The dates of a recurring series, in three steps:
//
//  1. Describe the series. For an event of a store, TRecurrenceSeries::Of(event)
//     copies its pattern (an exception or occurrence brings its pattern's
//     times). Or fill one in: Start and Duration as date-times (days since
//     1899-12-30; date_arith::EncodeDate gives the day), and the rule in Data,
//     here every second week on Monday and Thursday, without end:
//         TRecurrenceSeries series;
//         series.Start = date_arith::EncodeDate(2024, 1, 1) + 9.0 / 24;
//         series.Duration = 1.0 / 24;
//         series.Data.Recurrence = reWeekly;
//         series.Data.Periodicity = 2;
//         series.Data.OccurDays = 0x02 | 0x10; // bit 0 Sunday
//         series.Data.Count = -1; // > 0: that many; 0: until PatternFinish
//
//  2. Make a calculator over the range to list (false: not for reminders):
//         TSchedulerOccurrenceCalculator calculator(series, rangeStart, rangeFinish, false);
//
//  3. Step through it; each step stands on the next occurrence in the range:
//         while (calculator.GetNextOccurrence())
//             use(calculator.OccurrenceIndex(), calculator.OccurrenceStart(),
//                 calculator.OccurrenceFinish());
//     CalcOccurrence(n) stands on the n-th occurrence instead, and
//     GetOccurrenceCount(date) counts them up to a date.

#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/recurrence_info_data.h"

#include <cstdint>

namespace kelmo {

class TSchedulerEvent;

// What a calculator copies from its event: the times of the series' pattern
// and the pattern record. Later changes to the event do not reach it.
struct TRecurrenceSeries {
    // An event's pattern record; its times come from its pattern when it is an
    // exception or occurrence that has one.
    static TRecurrenceSeries Of(const TSchedulerEvent& event);

    double Start = 0.0;    // the pattern's Start
    double Duration = 0.0; // the pattern's Duration
    // The recurrence info's Finish (stored member minus time bias): the last
    // date of a series whose Count is 0.
    double PatternFinish = -1.0;
    TSchedulerEventRecurrenceInfoData Data = DefaultRecurrenceInfoData();
};

// Steps through the occurrences of one series, one date after another. Ranges
// are entered arithmetically: the occurrences before the range start are
// counted, not walked, so a series that began years ago costs the same as one
// that began yesterday. A pattern that cannot advance or holds values outside
// its ranges yields no occurrence. Every series ends on 3999-12-31.
class TSchedulerOccurrenceCalculator : public IOccurrenceCalculator {
public:
    // First day of week: 0 Sunday .. 6 Saturday; by default the locale's.
    TSchedulerOccurrenceCalculator(const TRecurrenceSeries& series, double rangeStart,
                                   double rangeFinish, bool reminderMode);
    TSchedulerOccurrenceCalculator(const TRecurrenceSeries& series, double rangeStart,
                                   double rangeFinish, bool reminderMode, int firstDayOfWeek);
    // For an event of the store, with the locale's first day of the week.
    TSchedulerOccurrenceCalculator(const TSchedulerEvent& event, double rangeStart,
                                   double rangeFinish, bool reminderMode);

    void InitTimes();
    // False when the locale's first day of the week is no longer the one
    // the calculator was made with.
    bool Restart(double rangeStart, double rangeFinish) override;
    // Advances to the next occurrence; true when it is valid (within the range
    // and the series' end). Occurrences before the range count in the index.
    bool GetNextOccurrence() override;
    // Stands on occurrence number n of the series (1-based, counted from the
    // series' first occurrence), ignoring every end but the last day a series
    // may reach. False when the pattern has no such occurrence by that day: it
    // then stands on the series' last occurrence.
    bool CalcOccurrence(int n);
    // The number of valid occurrences dated on or before the date of `date`.
    int GetOccurrenceCount(double date);

    int OccurrenceIndex() const override { return static_cast<int>(cursor_.Index); }
    double OccurrenceStart() const override { return occurrenceStart_; }
    double OccurrenceFinish() const override { return occurrenceFinish_; }

protected:
    // The day number that the pattern selects in the given month.
    virtual std::int64_t GetDayForMonth(std::int64_t year, int month) const;

private:
    struct TCursor {
        std::int64_t Index = -1;
        std::int64_t Day = 0;
        // Weekly: first day of the current week; monthly: month counter
        // (year * 12 + month - 1); yearly: the year.
        std::int64_t Anchor = 0;
    };

    bool IsUsablePattern() const;
    TCursor First() const;
    TCursor Next(const TCursor& c) const;
    TCursor AtIndex(std::int64_t index) const;
    TCursor OnOrAfter(std::int64_t day) const;
    std::int64_t DayOfMonthIndex(std::int64_t monthIndex) const;
    std::int64_t CountBefore(std::int64_t day) const;
    bool Reachable(const TCursor& c) const;
    bool IsValid(const TCursor& c) const;
    void StandOn(const TCursor& c);
    // Stands on c unless the calendar ends before it; true when c is valid.
    bool MoveTo(const TCursor& c);
    // The day from which occurrences are looked for: the series' own first
    // day for reminders, else the range start.
    std::int64_t FirstCountedDay() const;
    // Weekly helpers over positions 0..6 of a week that begins on the first day.
    int WeekPositionOf(std::int64_t day, std::int64_t weekStart) const;
    int FirstPositionFrom(int position) const;
    int PositionsBefore(int position) const;
    int NthPosition(int n) const;

    TRecurrenceSeries series_;
    double rangeStart_;
    double rangeFinish_;
    bool reminderMode_;
    int firstDayOfWeek_;
    unsigned weekPositions_ = 0; // weekly: bit i = day i of the week is an occurrence day
    int daysPerWeek_ = 0;

    bool usable_ = false;
    bool noRangeEnd_ = false;
    bool noCount_ = false;
    double finishLimit_ = 0.0;
    std::int64_t patternDay_ = 0;
    TCursor first_;
    int firstPosition_ = 0; // weekly: positions before the first occurrence in its week
    TCursor cursor_;
    bool exhausted_ = false;
    double occurrenceStart_ = 0.0;
    double occurrenceFinish_ = 0.0;
};

} // namespace kelmo
