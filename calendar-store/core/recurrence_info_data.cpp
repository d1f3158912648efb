/*
 * Converts between the packed recurrence struct and its string form by copying the bytes
 * unchanged, which works only while the struct's layout and byte order equal the stored format.
 * The asserts below stop the build where they would not.
 */
#include "calendar-store/core/recurrence_info_data.h"

#include "calendar-store/core/recurrence_info.h"

#include <bit>
#include <cstring>

namespace kelmo {

static_assert(TSchedulerEventRecurrenceInfo::kDataSize == kRecurrenceInfoDataSize);
static_assert(std::endian::native == std::endian::little,
              "the recurrence record is stored little-endian byte for byte");

TSchedulerEventRecurrenceInfoData DefaultRecurrenceInfoData() {
    // Built once from DefaultData, so the default bytes are written down in one place; callers get
    // a copy.
    static const TSchedulerEventRecurrenceInfoData data = [] {
        TSchedulerEventRecurrenceInfoData record;
        const std::string bytes = TSchedulerEventRecurrenceInfo::DefaultData();
        std::memcpy(&record, bytes.data(), kRecurrenceInfoDataSize);
        return record;
    }();
    return data;
}

std::string RecurrenceInfoDataToString(const TSchedulerEventRecurrenceInfoData& data) {
    std::string s(kRecurrenceInfoDataSize, '\0');
    std::memcpy(s.data(), &data, kRecurrenceInfoDataSize);
    return s;
}

TSchedulerEventRecurrenceInfoData StringToRecurrenceInfoData(const std::string& s) {
    // Checked before copying, since a shorter string would be read past its end.
    if (s.size() != kRecurrenceInfoDataSize)
        return DefaultRecurrenceInfoData();
    TSchedulerEventRecurrenceInfoData data;
    std::memcpy(&data, s.data(), kRecurrenceInfoDataSize);
    return data;
}

} // namespace kelmo
