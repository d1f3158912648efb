// One small calendar for the tests of exports and of the Outlook exchange: a
// weekly series with a changed and a deleted occurrence, an all-day event,
// an event of the other resource only, one shared by both, and a caption
// that holds markup characters, a control character and a letter beyond
// ASCII, with a message whose second line looks like an export's header.
#pragma once

#include "tests/support/scheduler_sample.h"

#include <QStringList>
#include <string>

namespace kelmo::test {

// Monday 13 May 2024.
inline const double kExportMonday = sample::Day(2024, 5, 13);
// The awkward caption, as 8-bit text of the code page (0xE9 is "é"), and as
// every export must read it back.
inline const std::string kAwkwardCaption = "<b>&\"' \x01 Caf\xE9";
inline const char16_t* const kAwkwardCaptionRead = u"<b>&\"' \uFFFD Café";
inline const std::string kAwkwardMessage = "First line\r\nEvent 9\nSubject: forged";

// The subjects an export of every date lists, and of Monday to Wednesday (the
// series' Monday, the Wednesday that was moved, and what else meets those
// days).
inline const QStringList kAllExportSubjects = {"Stand-up",
                                               "=1+2",
                                               "Trade fair",
                                               "Stand-up (moved)",
                                               QString::fromStdU16String(kAwkwardCaptionRead),
                                               "Team lunch",
                                               "Visit of Anna"};
inline const QStringList kSelectedExportSubjects = {"Stand-up", "=1+2", "Trade fair",
                                                    "Stand-up (moved)"};

struct ExportCalendar {
    TSchedulerEvent* series = nullptr;
    TSchedulerEvent* moved = nullptr; // the series' Wednesday 15 May, at 10:00
};

// The events, of the resources own and other (which the store may or may not hold).
inline ExportCalendar FillExportCalendar(TCustomSchedulerStorage& storage, const char* own,
                                         const char* other) {
    using sample::Time;
    const double monday = kExportMonday;
    ExportCalendar calendar;
    // Monday, Wednesday and Friday from the week before.
    calendar.series = sample::AddWeekly(
        storage,
        {monday - 7 + Time(9), monday - 7 + Time(9, 15), "Stand-up", own, 2, 2, false, "Room 1"},
        0b0101010);
    calendar.moved = storage.CreateOccurrence(calendar.series, monday + 2, etCustom);
    calendar.moved->SetCaption("Stand-up (moved)");
    calendar.moved->SetStart(monday + 2 + Time(10));
    calendar.moved->SetFinish(monday + 2 + Time(10, 15));
    calendar.moved->Post();
    storage.CreateOccurrence(calendar.series, monday + 4, etException)->Post();

    sample::AddSample(storage, {monday + 1, monday + 2, "Trade fair", own, 6, 3, true, "Hanover"});
    TSchedulerEvent* awkward = sample::NewEvent(
        storage, {monday + 3 + Time(10), monday + 3 + Time(11), kAwkwardCaption.c_str(), own, 1});
    awkward->SetMessage(kAwkwardMessage);
    awkward->SetReminder(true);
    awkward->SetReminderMinutesBeforeStart(15);
    awkward->Post();
    sample::AddSample(storage,
                      {monday + 3 + Time(14), monday + 3 + Time(15), "Visit of Anna", other});
    TSchedulerEvent* lunch =
        sample::NewEvent(storage, {monday + 3 + Time(12), monday + 3 + Time(13), "Team lunch"});
    lunch->SetResourceID(Variant::Array({Variant(std::string(own)), Variant(std::string(other))}));
    lunch->Post();
    sample::AddSample(storage, {monday + Time(13), monday + Time(14), "=1+2", own});
    return calendar;
}

} // namespace kelmo::test
