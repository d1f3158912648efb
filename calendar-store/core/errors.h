// The errors the calendar store raises. The store shows nothing itself: each
// failure is an exception with a fixed text, and the calling command decides
// what the user sees.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kelmo {

// Misuse of the store: a wrong field name, a foreign field, an invalid pattern.
class EScheduler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A variant cast that has no answer (text that is no number, Null as a number).
class EVariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fixed texts of the store's errors.
namespace errors {
inline constexpr const char* InvalidFieldName = "Invalid field name";
inline constexpr const char* InvalidCustomField = "Invalid custom field";
inline constexpr const char* InvalidRecurrencePattern = "The recurrence pattern is not valid.";
inline constexpr const char* RecordIndexOutOfRange = "RecordIndex out of range";
inline constexpr const char* EventNoLongerStored =
    "The event is no longer in the calendar: the change was not saved";
inline constexpr const char* NoRecordIDLeft = "Every record ID is in use";
inline constexpr const char* ClearRefused =
    "The calendar could not be cleared: an event was not deleted";
} // namespace errors

// Raises EScheduler with the given text.
[[noreturn]] void SchedulerError(const std::string& message);

// Raises std::out_of_range naming the index and the count.
[[noreturn]] void IndexError(long long index, std::size_t count);

// Every access by position checks it: a position outside 0 .. count - 1 is an
// error, never a read past the end (a caller that deletes while it walks by
// position sees the list shrink under it).
inline void CheckIndex(long long index, std::size_t count) {
    if (index < 0 || static_cast<unsigned long long>(index) >= count)
        IndexError(index, count);
}

} // namespace kelmo
