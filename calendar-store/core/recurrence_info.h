// The per-event view of how an event repeats. The pattern itself is a packed
// 40-byte record kept as an 8-bit string in the event's RecurrenceInfo field,
// so that it is buffered, compared, posted and streamed like any value. This
// class holds no data of its own; it reads and writes that field through its
// owner. The members the event record itself needs (defaults, dismiss date)
// live here; the recurrence code adds the rest of the record's members.
#pragma once

#include "calendar-store/core/recurrence_info_data.h"

#include <cstdint>
#include <string>

namespace kelmo {

class TSchedulerEvent;
class TSchedulerFilteredEventList;

class TSchedulerEventRecurrenceInfo {
public:
    static constexpr int kDataSize = 40;
    // Offsets of the record's members.
    static constexpr int kCountOffset = 0;
    static constexpr int kDayNumberOffset = 4;
    static constexpr int kDayTypeOffset = 8;
    static constexpr int kFinishOffset = 9;
    static constexpr int kOccurDaysOffset = 17;
    static constexpr int kPeriodicityOffset = 18;
    static constexpr int kRecurrenceOffset = 22;
    static constexpr int kYearPeriodicityOffset = 31;
    static constexpr int kDismissDateOffset = 36;

    // Every event holds one: it is no more than the link to its owner.
    explicit TSchedulerEventRecurrenceInfo(TSchedulerEvent* owner) : owner_(owner) {}
    TSchedulerEventRecurrenceInfo(const TSchedulerEventRecurrenceInfo&) = delete;
    TSchedulerEventRecurrenceInfo& operator=(const TSchedulerEventRecurrenceInfo&) = delete;

    TSchedulerEvent* Owner() const { return owner_; }

    // The field's text (empty when null); whether it is non-empty.
    bool GetValue(std::string& value) const;
    void SetValue(const std::string& value);

    // The stored record, or the built-in default when the field does not hold
    // exactly 40 bytes.
    std::string GetData() const;
    // Overwrites size bytes at offset of the record (starting from the
    // built-in default when the field holds no record) and stores it.
    void SetDataItem(int offset, int size, const void* bytes);
    static std::string DefaultData();

    // Copies the other's value string (an empty value as empty).
    void Assign(const TSchedulerEventRecurrenceInfo& source);
    // The defaults of a new pattern: no end, weekly on the owner's weekday.
    void AssignDefaultValues();

    std::int32_t Count() const;
    void SetCount(std::int32_t value);
    std::int32_t DayNumber() const;
    void SetDayNumber(std::int32_t value);
    std::uint8_t DayType() const;
    void SetDayType(std::uint8_t value);
    // Last date of the series, the owner's time bias removed; -1.0 when none.
    double Finish() const;
    void SetFinish(double value);
    std::uint8_t OccurDays() const;
    void SetOccurDays(std::uint8_t value);
    std::int32_t Periodicity() const;
    void SetPeriodicity(std::int32_t value);
    std::uint8_t Recurrence() const;
    void SetRecurrence(std::uint8_t value);
    std::int32_t YearPeriodicity() const;
    void SetYearPeriodicity(std::int32_t value);
    // A series ending on a date that has none: Count 0 and the raw Finish -1.0.
    bool GetIsInfinity() const;
    // Whole day up to which reminders of occurrences are dismissed.
    double DismissDate() const;
    void SetDismissDate(double value);

    // --- The series (recurrence/recurrence_info_series.cpp) -------------------
    // The date part of the owner's start; writing it moves the owner.
    double Start() const;
    void SetStart(double value);
    // The date of the last occurrence, the finish date, or -700000.0 for a
    // series without end.
    double GetEndDate() const;
    TRecurrenceValidStatus GetValidStatus() const;
    TRecurrenceValidStatus GetDailyPatternStatus() const;
    TRecurrenceValidStatus GetWeeklyPatternStatus() const;
    TRecurrenceValidStatus GetMonthlyPatternStatus() const;
    TRecurrenceValidStatus GetYearlyPatternStatus() const;
    // Moves the owner onto its first occurrence; raises EScheduler when the
    // pattern has none.
    void Validate();
    // Fills list with the owner's occurrences from the day of start to finish;
    // true when it holds any.
    bool GetOccurrences(TSchedulerFilteredEventList& list, double start, double finish) const;

private:
    template <class T> T Member(int offset) const;
    template <class T> void SetMember(int offset, T value);
    TSchedulerEvent* owner_;
};

} // namespace kelmo
