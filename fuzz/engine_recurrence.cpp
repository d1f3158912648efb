// Pattern records arrive in calendars from other computers: whatever their 40
// bytes and the event's times hold, the calculator must end and stay in bounds.
#include "calendar-store/recurrence/occurrence_calculator.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelmo;
    // Record, then start, duration, range start and range length as doubles,
    // then the first day of the week and the reminder mode.
    constexpr size_t kNeeded = kRecurrenceInfoDataSize + 4 * sizeof(double) + 2;
    if (size < kNeeded)
        return 0;
    TRecurrenceSeries series;
    series.Data = StringToRecurrenceInfoData(
        std::string(reinterpret_cast<const char*>(data), kRecurrenceInfoDataSize));
    double times[4];
    std::memcpy(times, data + kRecurrenceInfoDataSize, sizeof times);
    series.Start = times[0];
    series.Duration = times[1];
    series.PatternFinish = series.Data.Finish;
    const int firstDayOfWeek = data[kNeeded - 2] % 7;
    const bool reminderMode = data[kNeeded - 1] & 1;

    TSchedulerOccurrenceCalculator calculator(series, times[2], times[2] + times[3], reminderMode,
                                              firstDayOfWeek);
    for (int i = 0; i < 500 && calculator.GetNextOccurrence(); ++i) {
    }
    calculator.GetOccurrenceCount(times[2] + times[3]);
    calculator.CalcOccurrence(static_cast<int>(series.Data.DismissDate));
    return 0;
}
