/*
 * Reads and writes single members of the packed recurrence string by byte offset, keeping no copy
 * between calls. A getter fetches the whole string through GetData and copies its bytes out; a
 * setter fetches it, overwrites its bytes and stores the whole string back through the owner. A
 * value of the wrong length is read as the default record, so the first setter on an empty field
 * also stores the defaults of all other members. Finish alone is shifted by the owner's time bias,
 * added on writing and taken off on reading.
 */
#include "calendar-store/core/recurrence_info.h"

#include "calendar-store/core/event.h"

#include <cmath>
#include <cstring>

namespace kelmo {

std::string TSchedulerEventRecurrenceInfo::DefaultData() {
    static const unsigned char bytes[kDataSize] = {0x0A, 0, 0, 0,                   // Count 10
                                                   0x01, 0, 0, 0,                   // DayNumber 1
                                                   0x00,                            // DayType dtDay
                                                   0,    0, 0, 0, 0, 0, 0xF0, 0xBF, // Finish -1.0
                                                   0x00,                            // OccurDays
                                                   0x01, 0, 0, 0,                   // Periodicity 1
                                                   0x00,                         // Recurrence daily
                                                   0,    0, 0, 0, 0, 0, 0,    0, // reserved
                                                   0x01, 0, 0, 0,  // YearPeriodicity 1
                                                   0x00,           // reserved
                                                   0,    0, 0, 0}; // DismissDate 0
    // The length is passed because the record contains zero bytes; read as a C string it would end
    // after the first byte.
    return std::string(reinterpret_cast<const char*>(bytes), kDataSize);
}

bool TSchedulerEventRecurrenceInfo::GetValue(std::string& value) const {
    return owner_->GetRecurrenceInfoValue(value);
}

void TSchedulerEventRecurrenceInfo::SetValue(const std::string& value) {
    owner_->SetRecurrenceInfoValue(value);
}

std::string TSchedulerEventRecurrenceInfo::GetData() const {
    std::string value;
    GetValue(value);
    if (value.size() != kDataSize)
        return DefaultData();
    return value;
}

// Nothing checks the range here: offset + size must stay within the 40 bytes.
void TSchedulerEventRecurrenceInfo::SetDataItem(int offset, int size, const void* bytes) {
    std::string data = GetData();
    std::memcpy(data.data() + offset, bytes, size);
    SetValue(data);
}

template <class T> T TSchedulerEventRecurrenceInfo::Member(int offset) const {
    const std::string data = GetData();
    T value;
    // Copied bytewise because the record is packed: Finish, for one, starts at offset 9, where a
    // double may not be read directly. T must have the member's stored width.
    std::memcpy(&value, data.data() + offset, sizeof value);
    return value;
}

template <class T> void TSchedulerEventRecurrenceInfo::SetMember(int offset, T value) {
    SetDataItem(offset, sizeof value, &value);
}

void TSchedulerEventRecurrenceInfo::Assign(const TSchedulerEventRecurrenceInfo& source) {
    std::string value;
    // Takes the raw value instead of GetData, which would turn an empty source into a stored
    // default record.
    source.GetValue(value);
    SetValue(value);
}

namespace {
int WeekdayOf(double date) {
    // Rounding down first puts a time before day 0 on its own day: -0.5 belongs to day -1.
    const long long day = WholeDays(std::floor(date));
    // Sunday is 0, so day 0 gives 6 and day -1 gives 5, a Friday. Adding 7 before the second
    // remainder keeps negative days in 0 to 6.
    return static_cast<int>(((day + 6) % 7 + 7) % 7); // day 0 was a Saturday
}
} // namespace

void TSchedulerEventRecurrenceInfo::AssignDefaultValues() {
    if (owner_->IsEditing()) {
        // The writes only gather in the edit buffer: write the record once
        // (every new event is made this way).
        std::string data = GetData();
        // The argument's type decides how many bytes are written, so each call below names the
        // exact width. A plain int put into a one-byte member would overwrite the three bytes
        // after it.
        const auto put = [&data](int offset, auto value) {
            std::memcpy(data.data() + offset, &value, sizeof value);
        };
        put(kCountOffset, std::int32_t{-1});
        put(kDayNumberOffset, std::int32_t{1});
        put(kDayTypeOffset, std::uint8_t{0});
        // Must match what SetFinish stores, so that both branches leave the same bytes.
        put(kFinishOffset, RoundTime(-1.0) + owner_->TimeBias());
        // One bit per weekday, with Sunday lowest: a start on a Monday gives 1 << 1 = 2, on a
        // Saturday 64.
        put(kOccurDaysOffset, static_cast<std::uint8_t>(1u << WeekdayOf(owner_->Start())));
        put(kPeriodicityOffset, std::int32_t{1});
        put(kRecurrenceOffset, std::uint8_t{1});
        put(kYearPeriodicityOffset, std::int32_t{1});
        SetValue(data);
        return;
    }
    // A stored event posts each member as it is written.
    SetCount(-1);
    SetDayNumber(1);
    SetDayType(0);
    SetFinish(-1.0);
    SetOccurDays(static_cast<std::uint8_t>(1u << WeekdayOf(owner_->Start())));
    SetPeriodicity(1);
    SetRecurrence(1);
    SetYearPeriodicity(1);
}

std::int32_t TSchedulerEventRecurrenceInfo::Count() const {
    return Member<std::int32_t>(kCountOffset);
}
void TSchedulerEventRecurrenceInfo::SetCount(std::int32_t value) {
    SetMember(kCountOffset, value);
}
std::int32_t TSchedulerEventRecurrenceInfo::DayNumber() const {
    return Member<std::int32_t>(kDayNumberOffset);
}
void TSchedulerEventRecurrenceInfo::SetDayNumber(std::int32_t value) {
    SetMember(kDayNumberOffset, value);
}
std::uint8_t TSchedulerEventRecurrenceInfo::DayType() const {
    return Member<std::uint8_t>(kDayTypeOffset);
}
void TSchedulerEventRecurrenceInfo::SetDayType(std::uint8_t value) {
    SetMember(kDayTypeOffset, value);
}
double TSchedulerEventRecurrenceInfo::Finish() const {
    return Member<double>(kFinishOffset) - owner_->TimeBias();
}
void TSchedulerEventRecurrenceInfo::SetFinish(double value) {
    SetMember(kFinishOffset, RoundTime(value) + owner_->TimeBias());
}
std::uint8_t TSchedulerEventRecurrenceInfo::OccurDays() const {
    return Member<std::uint8_t>(kOccurDaysOffset);
}
void TSchedulerEventRecurrenceInfo::SetOccurDays(std::uint8_t value) {
    SetMember(kOccurDaysOffset, value);
}
std::int32_t TSchedulerEventRecurrenceInfo::Periodicity() const {
    return Member<std::int32_t>(kPeriodicityOffset);
}
void TSchedulerEventRecurrenceInfo::SetPeriodicity(std::int32_t value) {
    SetMember(kPeriodicityOffset, value);
}
std::uint8_t TSchedulerEventRecurrenceInfo::Recurrence() const {
    return Member<std::uint8_t>(kRecurrenceOffset);
}
void TSchedulerEventRecurrenceInfo::SetRecurrence(std::uint8_t value) {
    SetMember(kRecurrenceOffset, value);
}
std::int32_t TSchedulerEventRecurrenceInfo::YearPeriodicity() const {
    return Member<std::int32_t>(kYearPeriodicityOffset);
}
void TSchedulerEventRecurrenceInfo::SetYearPeriodicity(std::int32_t value) {
    SetMember(kYearPeriodicityOffset, value);
}
bool TSchedulerEventRecurrenceInfo::GetIsInfinity() const {
    // Compares the stored number, not Finish(), which takes off the time bias. Both conditions
    // count: the default record has Finish -1.0 but Count 10, so it is not infinite.
    return Count() == 0 && Member<double>(kFinishOffset) == -1.0;
}
double TSchedulerEventRecurrenceInfo::DismissDate() const {
    return Member<std::int32_t>(kDismissDateOffset);
}
void TSchedulerEventRecurrenceInfo::SetDismissDate(double value) {
    // Kept as a four-byte day number, without the time bias that Finish carries.
    SetMember(kDismissDateOffset, static_cast<std::int32_t>(WholeDays(value)));
}

} // namespace kelmo
