/*
 * Checks the English sentences that describe a recurrence pattern, and the wording of durations.
 * The fixture installs a fixed locale, builds pattern events in a real store, and passes their
 * recurrence records to the description functions, mostly through a table of cases. The installed
 * locale and the two replaceable function variables are shared by the whole process, so each test
 * that changes them relies on the fixture's teardown or on its own last lines to put them back.
 */
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/locale/scheduler_locale.h"
#include "calendar-store/recurrence/recurrence_description.h"
#include "tests/calendar-store/recurrence_test_support.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using recurrence_test::Date;

// The locale the sentences below assume: English names, month/day/year
// without leading zeros, hours and minutes with AM or PM.
class TEnglishLocale : public ILocaleFormats {
public:
    // The weekday is an index from 0 for Sunday to 6 for Saturday and isn't range-checked; months
    // below count from 1.
    std::string LongDayName(int weekday) const override {
        static const char* const kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
        return kNames[weekday];
    }
    std::string LongMonthName(int month) const override {
        static const char* const kNames[12] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
        return kNames[month - 1];
    }
    std::string ShortDate(double dateTime) const override {
        const auto civil = date_arith::DecodeDate(static_cast<std::int64_t>(dateTime));
        return std::to_string(civil.Month) + "/" + std::to_string(civil.Day) + "/" +
               std::to_string(civil.Year);
    }
    std::string ShortTime(double dateTime) const override {
        // The fraction of the day becomes minutes, so 0.375 is 540. Rounding is needed because
        // 10/24 has no exact binary value: the product can land just under 600, and truncation
        // would then print 9:59.
        const int minutes = static_cast<int>(std::lround((dateTime - std::floor(dateTime)) * 1440));
        char text[16];
        // Maps hours 0 to 23 onto a 12-hour clock: 0 gives 11 % 12 + 1 = 12, and 13 gives 24 % 12
        // + 1 = 1.
        std::snprintf(text, sizeof text, "%d:%02d %s", (minutes / 60 + 11) % 12 + 1, minutes % 60,
                      minutes < 720 ? "AM" : "PM");
        return text;
    }
    std::string DecimalSeparator() const override { return "."; }
};

// Differs from the English locale in day names, date, time and decimal separator. Month names are
// inherited and stay English.
class TGermanLocale : public TEnglishLocale {
public:
    std::string LongDayName(int weekday) const override {
        static const char* const kNames[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                              "Donnerstag", "Freitag", "Samstag"};
        return kNames[weekday];
    }
    std::string ShortDate(double dateTime) const override {
        const auto civil = date_arith::DecodeDate(static_cast<std::int64_t>(dateTime));
        char text[16];
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", civil.Day, civil.Month,
                      static_cast<int>(civil.Year));
        return text;
    }
    std::string ShortTime(double dateTime) const override {
        const int minutes = static_cast<int>(std::lround((dateTime - std::floor(dateTime)) * 1440));
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
        return text;
    }
    std::string DecimalSeparator() const override { return ","; }
};

class RecurrenceDescription : public ::testing::Test {
protected:
    TEnglishLocale english;
    TSchedulerStorage storage;

    void SetUp() override { SetLocaleFormats(&english); }
    void TearDown() override { SetLocaleFormats(nullptr); }

    // Stores a pattern event and returns its recurrence record. The callback fills in the record
    // before Post, so the event is posted with the rule under test. The reference points into the
    // event, so use it only while the store still holds that event.
    TSchedulerEventRecurrenceInfo&
    Pattern(double start, double finish, bool allDay,
            const std::function<void(TSchedulerEventRecurrenceInfo&)>& set) {
        TSchedulerEvent* event = storage.createEvent();
        event->SetStart(start);
        event->SetFinish(finish);
        event->SetAllDayEvent(allDay);
        // Start and finish are set a second time so that the event ends up with exactly the times
        // passed in, whatever switching the all-day flag did to them.
        event->SetStart(start);
        event->SetFinish(finish);
        event->SetEventType(etPattern);
        set(event->RecurrenceInfo());
        event->Post();
        return event->RecurrenceInfo();
    }
};

struct TSentenceCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* Name;
    double Start;
    double Finish;
    bool AllDay;
    // True asks for the whole sentence, from "Occurs" through the effective dates to the final
    // period; false asks for the bare phrase, which leaves the dates out.
    bool Full;
    std::function<void(TSchedulerEventRecurrenceInfo&)> Set;
    const char* Expected;
};

class Sentences : public RecurrenceDescription,
                  public ::testing::WithParamInterface<TSentenceCase> {};

TEST_P(Sentences, DescribeThePattern) {
    const TSentenceCase& c = GetParam();
    EXPECT_EQ(
        GetRecurrenceDescriptionStringProc(&Pattern(c.Start, c.Finish, c.AllDay, c.Set), c.Full),
        c.Expected);
}

// Bit n of the day mask stands for weekday n, with Sunday as bit 0: 0x0A has bits 1 and 3 set,
// Monday and Wednesday. The count of -1 means no end, so the full sentence has no "until" part.
const auto weekly = [](std::uint8_t days, int periodicity) {
    return [=](TSchedulerEventRecurrenceInfo& i) {
        i.SetRecurrence(reWeekly);
        i.SetOccurDays(days);
        i.SetPeriodicity(periodicity);
        i.SetCount(-1);
    };
};
// With dtDay the day number is a day of the month. With the other day types it is an ordinal,
// where 5 means "last"; 0 has no word, which leaves two spaces in the expected text.
const auto monthly = [](std::uint8_t dayType, int dayNumber, int periodicity) {
    return [=](TSchedulerEventRecurrenceInfo& i) {
        i.SetRecurrence(reMonthly);
        i.SetDayType(dayType);
        i.SetDayNumber(dayNumber);
        i.SetPeriodicity(periodicity);
    };
};
// For yearly patterns the periodicity field holds the month, so 3 means March, not every third
// year.
const auto yearly = [](std::uint8_t dayType, int dayNumber, int month) {
    return [=](TSchedulerEventRecurrenceInfo& i) {
        i.SetRecurrence(reYearly);
        i.SetDayType(dayType);
        i.SetDayNumber(dayNumber);
        i.SetPeriodicity(month);
    };
};

// The time part depends on length. Up to a day, a timed event reads "from ... to ..."; 36 hours
// reads "from 8:00 AM for 1.5 days". An all-day event of one day has no time part, while one from
// January 1 to January 3 reads "from 12:00 AM for 2 days".
const TSentenceCase kSentences[] = {
    {"WeeklyMondayWednesday", Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, true,
     weekly(0x0A, 1),
     "Occurs every Monday and Wednesday effective 1/1/2024 from 9:00 AM to 10:00 AM."},
    {"DailyEveryThirdDayTenTimesAllDay", Date(2024, 1, 1), Date(2024, 1, 2), true, true,
     [](TSchedulerEventRecurrenceInfo& i) {
         i.SetRecurrence(reDaily);
         i.SetDayType(dtEveryDay);
         i.SetPeriodicity(3);
         // The end date is worked out from the count: the tenth occurrence comes 9 * 3 = 27 days
         // after January 1, on January 28.
         i.SetCount(10);
     },
     "Occurs every 3 days effective 1/1/2024 until 1/28/2024."},
    {"UntilAFinishDate", Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, true,
     [](TSchedulerEventRecurrenceInfo& i) {
         i.SetRecurrence(reDaily);
         i.SetDayType(dtWeekDay);
         // A count of 0 makes the finish date below the end of the series.
         i.SetCount(0);
         i.SetFinish(Date(2024, 3, 15));
     },
     "Occurs every weekday effective 1/1/2024 until 3/15/2024 from 9:00 AM to 10:00 AM."},
    {"CountPastTheLastDay", Date(3990, 6, 1), Date(3990, 6, 2), true, true,
     [](TSchedulerEventRecurrenceInfo& i) {
         i.SetRecurrence(reYearly);
         i.SetDayType(dtDay);
         i.SetDayNumber(1);
         i.SetPeriodicity(6);
         // Twenty yearly occurrences from 3990 would run to 4009, but the calendar stops at the
         // end of 3999, so the last one described is June 1, 3999.
         i.SetCount(20);
     },
     "Occurs every June 1 effective 6/1/3990 until 6/1/3999."},
    {"FinishDatePastTheLastDay", Date(3999, 12, 1), Date(3999, 12, 2), true, true,
     [](TSchedulerEventRecurrenceInfo& i) {
         i.SetRecurrence(reDaily);
         i.SetDayType(dtEveryDay);
         i.SetCount(0);
         // A finish date beyond the last supported day is shown as 12/31/3999.
         i.SetFinish(Date(5000, 1, 1));
     },
     "Occurs every day effective 12/1/3999 until 12/31/3999."},
    {"EveryDay", Date(2024, 1, 1), Date(2024, 1, 2), true, false,
     [](TSchedulerEventRecurrenceInfo& i) {
         i.SetRecurrence(reDaily);
         i.SetDayType(dtEveryDay);
     },
     "every day"},
    {"EverySecondWeek", Date(2024, 1, 1), Date(2024, 1, 2), true, false, weekly(0x2A, 2),
     "every 2 weeks on Monday, Wednesday and Friday"},
    {"TwoDays", Date(2024, 1, 1), Date(2024, 1, 2), true, false, weekly(0x22, 1),
     "every Monday and Friday"},
    {"OneDay", Date(2024, 1, 1), Date(2024, 1, 2), true, false, weekly(0x40, 1), "every Saturday"},
    {"LastFridayEveryTwoMonths", Date(2024, 1, 1), Date(2024, 1, 2), true, false,
     monthly(dtFriday, 5, 2), "the last Friday of every 2 months"},
    {"ThirdWeekendDay", Date(2024, 1, 1), Date(2024, 1, 2), true, false,
     monthly(dtWeekEndDay, 3, 1), "the third weekend day of every month"},
    {"Day15EveryThreeMonths", Date(2024, 1, 1), Date(2024, 1, 2), true, false,
     monthly(dtDay, 15, 3), "day 15 of every 3 months"},
    {"Day31", Date(2024, 1, 1), Date(2024, 1, 2), true, false, monthly(dtDay, 31, 1),
     "day 31 of every month"},
    {"NoOrdinal", Date(2024, 1, 1), Date(2024, 1, 2), true, false, monthly(dtMonday, 0, 1),
     "the  Monday of every month"},
    {"Yearly29February", Date(2024, 1, 1), Date(2024, 1, 2), true, false, yearly(dtDay, 29, 2),
     "every February 29"},
    {"SecondWeekdayOfMarch", Date(2024, 1, 1), Date(2024, 1, 2), true, false,
     yearly(dtWeekDay, 2, 3), "the second weekday of March"},
    {"ThirtySixHours", Date(2024, 1, 1, 8), Date(2024, 1, 2, 20), false, false,
     monthly(dtDay, 1, 1), "day 1 of every month from 8:00 AM for 1.5 days"},
    {"NinetyMinutes", Date(2024, 1, 1, 8), Date(2024, 1, 1, 9, 30), false, false,
     monthly(dtDay, 1, 1), "day 1 of every month from 8:00 AM to 9:30 AM"},
    {"AllDayForTwoDays", Date(2024, 1, 1), Date(2024, 1, 3), true, false, monthly(dtDay, 1, 1),
     "day 1 of every month from 12:00 AM for 2 days"},
};

INSTANTIATE_TEST_SUITE_P(Patterns, Sentences, ::testing::ValuesIn(kSentences),
                         [](const auto& info) { return std::string(info.param.Name); });

// An event whose type was never set to a pattern, and a null record, both yield an empty string
// rather than an error.
TEST_F(RecurrenceDescription, NothingForAnEventThatDoesNotRepeat) {
    TSchedulerEvent* plain = storage.createEvent();
    plain->Post();
    EXPECT_EQ(GetRecurrenceDescriptionString(&plain->RecurrenceInfo(), true), "");
    EXPECT_EQ(GetRecurrenceDescriptionString(nullptr, true), "");
}

TEST_F(RecurrenceDescription, AnExceptionIsDescribedWithItsPatternsTimes) {
    TSchedulerEventRecurrenceInfo& info =
        Pattern(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, weekly(0x02, 1));
    TSchedulerEvent* exception = storage.createEvent();
    // Assign comes first so that the values copied from the pattern can't overwrite the times,
    // parent and type set below.
    exception->Assign(*info.Owner());
    exception->SetStart(Date(2024, 1, 8, 14));
    exception->SetFinish(Date(2024, 1, 8, 17));
    exception->SetParentID(info.Owner()->ID());
    exception->SetEventType(etCustom);
    exception->Post();
    // The link to the pattern must resolve first, because the expected text uses the pattern's
    // 9:00 to 10:00 and not the exception's own 14:00 to 17:00.
    ASSERT_EQ(exception->Pattern(), info.Owner());
    EXPECT_EQ(GetRecurrenceDescriptionString(&exception->RecurrenceInfo(), false),
              "every Monday from 9:00 AM to 10:00 AM");
}

TEST_F(RecurrenceDescription, NamesAndFormatsComeFromTheLocale) {
    TGermanLocale german;
    // Replaces the fixture's locale for this test. Only names and formats change; the connecting
    // words of the sentence stay English.
    SetLocaleFormats(&german);
    TSchedulerEventRecurrenceInfo& info =
        Pattern(Date(2024, 1, 1, 8), Date(2024, 1, 2, 20), false, weekly(0x0A, 1));
    EXPECT_EQ(GetRecurrenceDescriptionString(&info, true),
              "Occurs every Montag and Mittwoch effective 01.01.2024 from 08:00 for 1,5 days.");
}

TEST_F(RecurrenceDescription, EveryCallerGoesThroughTheReplaceableFunctions) {
    TSchedulerEventRecurrenceInfo& info =
        Pattern(Date(2024, 1, 1, 8), Date(2024, 1, 2, 20), false, weekly(0x02, 1));
    // The description has to call this variable for its duration text: 36 hours arrive as 2160
    // minutes.
    MinutesToTextProc = [](int minutes) {
        return std::string("<") + std::to_string(minutes) + ">";
    };
    EXPECT_EQ(GetRecurrenceDescriptionStringProc(&info, false),
              "every Monday from 8:00 AM for <2160>");
    GetRecurrenceDescriptionStringProc = [](const TSchedulerEventRecurrenceInfo*, bool) {
        return std::string("replaced");
    };
    EXPECT_EQ(GetRecurrenceDescriptionStringProc(&info, false), "replaced");
    // Both variables outlive the test, so they must be restored or later tests would get the
    // replacements. The checks above are EXPECT, which carries on after a failure, so these lines
    // still run.
    MinutesToTextProc = MinutesToText;
    GetRecurrenceDescriptionStringProc = GetRecurrenceDescriptionString;
}

TEST(MinutesToText, DurationsInWords) {
    // The largest unit that fits wins, provided the value is exact to one decimal. 2160 / 1440 =
    // 1.5 gives days, though 36 hours would be exact too. 1452 / 1440 isn't exact, but 1452 / 60 =
    // 24.2 gives hours. 10081 fits neither and stays in minutes, as do zero and negative values.
    const std::pair<int, const char*> cases[] = {
        {20160, "2 weeks"},       {10080, "1 week"},    {1440, "1 day"}, {2160, "1.5 days"},
        {2880, "2 days"},         {1452, "24.2 hours"}, {60, "1 hour"},  {90, "1.5 hours"},
        {96, "1.6 hours"},        {25, "25 minutes"},   {1, "1 minute"}, {0, "0 minutes"},
        {10081, "10081 minutes"}, {-5, "-5 minutes"},
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(MinutesToText(minutes), text) << minutes;
}

} // namespace
} // namespace kelmo
