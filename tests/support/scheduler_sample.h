// A calendar store as the programs declare it, and a realistic office week to
// fill it with: two people, about forty events, all-day and multi-day events,
// recurring ones, overlaps and every label.
#pragma once

#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"

#include <string>

namespace kelmo::sample {

// A store with the programs' custom fields.
class SampleStorage : public TSchedulerStorage {
public:
    // Declared in the constructor, so the fields exist before a caller can create an event.
    SampleStorage() { DeclareProgramCustomFields(*this); }
};

// A resource whose identifier and name are the user's name, as in both programs.
inline void AddResource(TCustomSchedulerStorage& storage, const char* name) {
    TSchedulerStorageResourceItem* item = storage.Resources().Items().Add();
    item->SetName(name);
    // NewEvent builds an event's resource identifier the same way, so the same text given to both
    // functions names one resource.
    item->SetResourceID(Variant(std::string(name)));
}

// Days since 1899-12-30 of a calendar date.
inline double Day(int y, int m, int d) {
    // The year is counted from March, which puts the leap day at its end: January and February
    // belong to the year before. For 13 May 2024, y stays 2024, era is 5, yoe 24, doy 73 and doe
    // 8839, and the result is 45425.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are shifted by 399 first to round
    // down; year -1 falls in era -1 and yoe stays within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Months run from 0 for March to 11 for February, and the fraction yields the days before
    // each: April is month 1, and (153 + 2) / 5 gives the 31 days of March.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Subtracting 719468 makes 1 January 1970 day 0, and adding 25569 moves the origin back to 30
    // December 1899.
    return era * 146097 + doe - 719468 + 25569;
}

inline double Time(int hour, int minute = 0) {
    // A fraction of a day to add to a Day value: Time(9, 15) is 555 / 1440, about 0.385. The
    // double divisor matters, since integer division would give 0 for every time before midnight.
    return (hour * 60 + minute) / 1440.0;
}

// Filled by position in braces throughout, so the order of the members must stay: label and state
// are both int, and swapping them would still compile.
struct SampleEvent {
    double start;
    double finish;
    const char* caption;
    const char* resource = nullptr; // none: shared by nobody
    // Must lie between 0 and 10, because NewEvent indexes kLabelColors with it unchecked.
    int label = 0;                  // index into the default labels
    int state = 2;
    // Read by AddSample only; NewEvent and AddWeekly ignore it.
    bool allDay = false;
    const char* location = "";
};

inline const int kLabelColors[] = {0x20000000, 8689404, 14982788, 6610596,  13952740, 7649020,
                                   16051844,   8703700, 16033476, 12897956, 7661308};

// A new event with the sample's fields, not posted yet.
inline TSchedulerEvent* NewEvent(TCustomSchedulerStorage& storage, const SampleEvent& fields) {
    // The caller may still change the event and must then call Post itself, as AddSample and
    // AddWeekly do.
    TSchedulerEvent* event = storage.createEvent();
    event->SetCaption(fields.caption);
    event->SetLocation(fields.location);
    event->SetStart(fields.start);
    event->SetFinish(fields.finish);
    event->SetState(fields.state);
    event->SetLabelColor(kLabelColors[fields.label]);
    // Without a resource the identifier is left untouched rather than set to an empty string.
    if (fields.resource)
        event->SetResourceID(Variant(std::string(fields.resource)));
    return event;
}

inline TSchedulerEvent* AddSample(TCustomSchedulerStorage& storage, const SampleEvent& fields) {
    TSchedulerEvent* event = NewEvent(storage, fields);
    // All-day samples finish at the midnight after their last day: from mon + 2 to mon + 4 covers
    // Wednesday and Thursday.
    event->SetAllDayEvent(fields.allDay);
    event->Post();
    return event;
}

// A weekly series on the given weekdays (bit 0 Sunday), without end.
inline TSchedulerEvent* AddWeekly(TCustomSchedulerStorage& storage, const SampleEvent& fields,
                                  int days) {
    TSchedulerEvent* event = NewEvent(storage, fields);
    event->SetEventType(etPattern);
    event->RecurrenceInfo().SetRecurrence(1);
    event->RecurrenceInfo().SetPeriodicity(1);
    // One bit per weekday: 0b0101010 sets bits 1, 3 and 5, for Monday, Wednesday and Friday. The
    // start in fields should fall on one of these days, as it does in the calls here.
    event->RecurrenceInfo().SetOccurDays(static_cast<std::uint8_t>(days));
    event->RecurrenceInfo().SetCount(-1);
    event->Post();
    return event;
}

// A weekly "Stand-up" of the resource, Mondays from 6 May 2024 without end,
// whose occurrence of 13 May was deleted: the pattern and one exception.
inline void AddStandUpWithDeletedOccurrence(TCustomSchedulerStorage& storage,
                                            const std::string& resource) {
    const double first = Day(2024, 5, 6);
    AddWeekly(storage, {first + Time(9), first + Time(10), "Stand-up", resource.c_str()},
              0b0000010);
    TSchedulerFilteredEventList list;
    // The window spans just 13 May, so the other Mondays of the series are not touched.
    storage.GetEvents(list, Day(2024, 5, 13), Day(2024, 5, 14));
    for (int index = 0; index < list.GetCount(); ++index) {
        // The type check keeps the deletion to generated occurrences; the pattern itself must
        // survive, or the whole series would go.
        if (list.GetEvent(index)->EventType() == etOccurrence)
            list.GetEvent(index)->Delete();
    }
}

// How many occurrences with the caption the calculator finds in May 2024.
inline int OccurrencesInMay(TCustomSchedulerStorage& storage, const std::string& caption) {
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, Day(2024, 5, 1), Day(2024, 5, 31));
    int found = 0;
    // Compares the caption alone, not the event type, so a single event with the same caption
    // would be counted as well.
    for (int index = 0; index < list.GetCount(); ++index)
        found += list.GetEvent(index)->Caption() == caption ? 1 : 0;
    return found;
}

// The week of Monday 13 May 2024 for Anna and Boris.
inline void FillSampleWeek(TCustomSchedulerStorage& storage) {
    const double mon = Day(2024, 5, 13);
    // Also a Monday, six weeks before mon, so first + n and mon + n fall on the same weekday.
    const double first = Day(2024, 4, 1);
    storage.BeginUpdate();
    // Series that began weeks earlier.
    AddWeekly(storage,
              {first + Time(9), first + Time(9, 15), "Stand-up", "Anna", 2, 2, false, "Room 1"},
              0b0111110);
    // first + 1 is a Tuesday and matches bit 2 of the mask; when moving a series, change its day
    // offset and its mask together.
    AddWeekly(storage,
              {first + 1 + Time(14), first + 1 + Time(15), "Team meeting", "Boris", 5, 2, false,
               "Big room"},
              0b0000100);
    AddWeekly(storage, {first + 4 + Time(16), first + 4 + Time(17), "Weekly report", "Boris", 7, 1},
              0b0100000);
    AddWeekly(storage,
              {first + 2 + Time(12), first + 2 + Time(13), "Lunch with the team", nullptr, 3, 0},
              0b0001000);
    // Offsets from mon count days, 0 for Monday to 6 for Sunday. Some entries overlap for one
    // person, such as Anna's Budget review from 10:00 to 11:30 and her supplier call from 10:30 to
    // 11:00.
    const SampleEvent week[] = {
        {mon + 2, mon + 4, "Trade fair in Hanover", "Anna", 6, 3, true, "Hanover"},
        {mon + 4, mon + 5, "Holiday", "Boris", 4, 3, true},
        {mon + 5, mon + 6, "Birthday: Clara", nullptr, 8, 0, true},
        {mon, mon + 1, "Quarter closing", "Boris", 1, 2, true},
        {mon + Time(10), mon + Time(11, 30), "Budget review", "Anna", 1, 2, false, "Room 2"},
        {mon + Time(10, 30), mon + Time(11), "Call with supplier", "Anna", 10, 2},
        {mon + Time(13), mon + Time(14), "Interview: junior accountant", "Boris", 2, 2, false,
         "Room 3"},
        {mon + Time(15), mon + Time(16, 30), "Customer visit: Meyer & Sons", "Anna", 5, 2, false,
         "Meyer office"},
        {mon + Time(8), mon + Time(8, 30), "Plan the week", "Boris", 3, 1},
        {mon + 1 + Time(8, 30), mon + 1 + Time(9, 30), "Dentist", "Anna", 3, 3},
        {mon + 1 + Time(10), mon + 1 + Time(12), "Workshop: new invoicing", "Boris", 7, 2, false,
         "Training room"},
        {mon + 1 + Time(11), mon + 1 + Time(12), "Prepare offer", "Anna", 7, 1},
        {mon + 1 + Time(13), mon + 1 + Time(13, 30), "Phone: bank", "Anna", 10, 2},
        {mon + 1 + Time(16), mon + 1 + Time(17), "Project status", "Anna", 2, 2},
        {mon + 2 + Time(9, 30), mon + 2 + Time(10, 30), "Supplier meeting", "Boris", 2, 2, false,
         "Room 1"},
        {mon + 2 + Time(11), mon + 2 + Time(11, 45), "Phone: tax office", "Boris", 10, 2},
        {mon + 2 + Time(15), mon + 2 + Time(17), "Contract review", "Boris", 1, 2},
        {mon + 2 + Time(15, 30), mon + 2 + Time(16), "Sign delivery notes", "Boris", 0, 2},
        {mon + 3 + Time(8), mon + 3 + Time(9), "Breakfast with clients", "Anna", 6, 2, false,
         "Hotel"},
        {mon + 3 + Time(10), mon + 3 + Time(11), "Review of orders", "Boris", 2, 2},
        {mon + 3 + Time(13), mon + 3 + Time(15), "Training: safety", "Boris", 5, 2, false,
         "Hall B"},
        {mon + 3 + Time(14), mon + 3 + Time(14, 30), "Phone: insurer", "Boris", 10, 1},
        {mon + 3 + Time(17), mon + 3 + Time(18), "Drive back", "Anna", 6, 3},
        {mon + 4 + Time(9, 30), mon + 4 + Time(10, 30), "Sales figures", "Anna", 1, 2},
        {mon + 4 + Time(11), mon + 4 + Time(12), "Car service", "Anna", 3, 3, false, "Garage"},
        {mon + 4 + Time(13), mon + 4 + Time(14, 30), "Marketing plan", "Anna", 2, 2},
        {mon + 4 + Time(14), mon + 4 + Time(15), "Budget follow-up", "Anna", 1, 2},
        {mon + 5 + Time(10), mon + 5 + Time(12), "Tennis", "Boris", 3, 0},
        {mon + 6 + Time(18), mon + 6 + Time(20), "Dinner with Clara", "Anna", 3, 0, false,
         "Trattoria"},
        {mon + 4 + Time(8), mon + 4 + Time(8, 30), "Check mail", nullptr, 0, 1},
    };
    // Goes through AddSample rather than NewEvent, so that the all-day flags in the table take
    // effect and each event is posted.
    for (const SampleEvent& fields : week)
        AddSample(storage, fields);
    // Pairs with BeginUpdate above; a return added between the two would leave the update open.
    storage.EndUpdate();
}

} // namespace kelmo::sample
