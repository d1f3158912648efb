/*
 * Converts the recurrence record to and from a string holding its raw bytes, and supplies the
 * default record, ten daily occurrences, when a string has another length.
 */
#include "recurrence/recurrence_info_data.h"

#include <bit>
#include <cstring>

namespace kelmo {

static_assert(std::endian::native == std::endian::little,
              "the recurrence record is stored little-endian byte for byte");

TSchedulerEventRecurrenceInfoData DefaultRecurrenceInfoData() {
    TSchedulerEventRecurrenceInfoData data{};
    data.Count = 10;
    data.DayNumber = 1;
    data.DayType = dtDay;
    data.Finish = -1.0;
    data.OccurDays = 0;
    data.Periodicity = 1;
    data.Recurrence = reDaily;
    data.YearPeriodicity = 1;
    data.DismissDate = 0;
    return data;
}

std::string RecurrenceInfoDataToString(const TSchedulerEventRecurrenceInfoData& data) {
    std::string s(kRecurrenceInfoDataSize, '\0');
    std::memcpy(s.data(), &data, kRecurrenceInfoDataSize);
    return s;
}

TSchedulerEventRecurrenceInfoData StringToRecurrenceInfoData(const std::string& s) {
    // The length must match before the copy, which reads exactly that many bytes. Field values are
    // taken as stored; GetValidStatus judges the pattern later.
    if (s.size() != kRecurrenceInfoDataSize)
        return DefaultRecurrenceInfoData();
    TSchedulerEventRecurrenceInfoData data;
    std::memcpy(&data, s.data(), kRecurrenceInfoDataSize);
    return data;
}

} // namespace kelmo
