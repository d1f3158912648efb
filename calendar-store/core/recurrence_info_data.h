#pragma once

#include <cstdint>
#include <string>

namespace kelmo {

enum TDayType : std::uint8_t {
    dtDay = 0,
    dtEveryDay = 1,
    dtWeekDay = 2,
    dtWeekEndDay = 3,
    dtSunday = 4,
    dtMonday = 5,
    dtTuesday = 6,
    dtWednesday = 7,
    dtThursday = 8,
    dtFriday = 9,
    dtSaturday = 10,
};

enum TRecurrence : std::uint8_t {
    reDaily = 0,
    reWeekly = 1,
    reMonthly = 2,
    reYearly = 3,
};

enum TRecurrenceValidStatus {
    rvsValid = 0,
    rvsReplaceOccurrenceDate = 1,
    rvsInvalidPattern = 2,
    rvsInvalidDuration = 3,
};

// The stored pattern of a series: 40 bytes, packed, little-endian, kept in the
// event field RecurrenceInfo. The reserved bytes belong to the stored format and
// are carried through unchanged.
#pragma pack(push, 1)
struct TSchedulerEventRecurrenceInfoData {
    std::int32_t Count;
    std::int32_t DayNumber;
    std::uint8_t DayType;
    double Finish;
    std::uint8_t OccurDays;
    std::int32_t Periodicity;
    std::uint8_t Recurrence;
    std::uint8_t Reserved1[8];
    std::int32_t YearPeriodicity;
    std::uint8_t Reserved2;
    std::int32_t DismissDate;
};
#pragma pack(pop)

static_assert(sizeof(TSchedulerEventRecurrenceInfoData) == 40);

inline constexpr std::size_t kRecurrenceInfoDataSize = 40;

// Count 10, DayNumber 1, daily every day with no end date: what a record reads
// as whenever the field does not hold exactly 40 bytes.
TSchedulerEventRecurrenceInfoData DefaultRecurrenceInfoData();

std::string RecurrenceInfoDataToString(const TSchedulerEventRecurrenceInfoData& data);
TSchedulerEventRecurrenceInfoData StringToRecurrenceInfoData(const std::string& s);

} // namespace kelmo
