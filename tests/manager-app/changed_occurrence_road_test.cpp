// One occurrence of a real series changed the way a view changes it, on the
// whole road of the change: the user's upload, the manager's fetch and merge,
// its publication and the start of the manager that opens it again, the user
// program's load and distribution of the published calendar, and the next
// start of the user program from either calendar file it keeps. At every
// station the series shows as the user's own calendar showed it after the
// change: every occurrence with its times and every value it shows of its own
// or of its series (subject, location, notes, label, show time as, reminder,
// resources, the custom fields with the creator stamp).
#include "manager-app/exchange/user_events_merge.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/user-app/exchange_test_support.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"

#include <functional>
#include <ostream>
#include <tuple>

using namespace kelmo;
using namespace kelmo::test;

namespace {

constexpr double kHour = 1.0 / 24;
constexpr double kFirstDay = 45418; // Monday 2024-05-06
constexpr int kShownDays = 130;
constexpr int kImportant = 8689404;

// A series from kFirstDay 09:00-10:00 without end; occurrence n falls on
// day(n).
struct SeriesKind {
    const char* name;
    std::function<void(TSchedulerEventRecurrenceInfo&)> repeat;
    std::function<double(int)> day;
};

const SeriesKind kSeriesKinds[] = {
    {"Weekly",
     [](TSchedulerEventRecurrenceInfo& info) {
         info.SetRecurrence(reWeekly);
         info.SetOccurDays(1u << 1); // Monday
     },
     [](int n) { return kFirstDay + 7 * n; }},
    {"Monthly",
     [](TSchedulerEventRecurrenceInfo& info) {
         info.SetRecurrence(reMonthly);
         info.SetDayType(dtDay);
         info.SetDayNumber(6);
     },
     [](int n) { return EncodeDate(2024, 5 + n, 6); }},
};

// A change of one occurrence: the third one, a plain occurrence, or the
// second, which was moved before.
struct Change {
    const char* name;
    int occurrence;
    OccurrenceChange apply;
};

OccurrenceChange Posted(std::function<void(TSchedulerControlEvent&)> change) {
    return [change](TSchedulerCachedEventList& view, TSchedulerControlEvent& copy) {
        change(copy);
        view.PostEvent(&copy);
    };
}

OccurrenceChange Dragged(std::function<void(TSchedulerControlEvent&)> change) {
    return [change](TSchedulerCachedEventList& view, TSchedulerControlEvent& copy) {
        view.SelectionAdd(&copy, 0);
        view.BeforeEditing(&copy, true);
        change(*view.CreateClones().GetEvent(0));
        view.PostClones(false);
    };
}

const Change kChanges[] = {
    {"LabelFromThePopupMenu", 3,
     Posted([](TSchedulerControlEvent& copy) { copy.SetLabelColor(kImportant); })},
    {"ShowTimeAsFromThePopupMenu", 3,
     Posted([](TSchedulerControlEvent& copy) { copy.SetState(3); })},
    {"LabelOfTheMovedOccurrence", 2,
     Posted([](TSchedulerControlEvent& copy) { copy.SetLabelColor(kImportant); })},
    {"DraggedToTheAfternoon", 3,
     Dragged([](TSchedulerControlEvent& clone) { clone.MoveTo(clone.Start() + 5 * kHour); })},
    {"ResizedByHalfAnHour", 3,
     Dragged([](TSchedulerControlEvent& clone) { clone.SetFinish(clone.Finish() + kHour / 2); })},
    {"SubjectInTheEditor", 3,
     Posted([](TSchedulerControlEvent& copy) { copy.SetCaption("Stand-up in the hall"); })},
    {"AllDayInTheEditor", 3,
     Posted([](TSchedulerControlEvent& copy) { copy.SetAllDayEvent(true); })},
    {"EmailInTheEditor", 3, Posted([](TSchedulerControlEvent& copy) {
         copy.SetCustomFieldValueByName("FEditTo", Variant("anna@example.org"));
     })},
};

void PrintTo(const SeriesKind& kind, std::ostream* out) {
    *out << kind.name;
}

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class ChangedOccurrenceRoad
    : public ExchangeTest,
      public testing::WithParamInterface<std::tuple<SeriesKind, Change>> {
protected:
    const SeriesKind& kind() const { return std::get<0>(GetParam()); }
    const Change& change() const { return std::get<1>(GetParam()); }

    // The user's series, with the first occurrence deleted and the second
    // moved an hour later, as the user's view does it.
    void AddSeries() {
        InUpdate(*personal, [&] { AddNamedResource(*personal, "WS07"); });
        TSchedulerEvent* pattern = personal->createEvent();
        pattern->SetCaption("Stand-up");
        pattern->SetLocation("Room 4");
        pattern->SetMessage("agenda");
        pattern->SetState(1);
        pattern->SetStart(kFirstDay + 9 * kHour);
        pattern->SetFinish(kFirstDay + 10 * kHour);
        pattern->SetReminder(true);
        pattern->SetReminderMinutesBeforeStart(30);
        pattern->SetResourceID(Variant("WS07"));
        pattern->SetCustomFieldValueByName("FLblOwner",
                                           Variant("Created by WS07 on 06.05.2024 at 8:12:03"));
        pattern->SetCustomFieldValueByName("FEditSubject", Variant("Stand-up today"));
        pattern->SetEventType(etPattern);
        kind().repeat(pattern->RecurrenceInfo());
        pattern->RecurrenceInfo().SetCount(-1);
        pattern->Post();
        ChangeOccurrence(*personal, kind().day(1),
                         [](TSchedulerCachedEventList& view, TSchedulerControlEvent& copy) {
                             view.DeleteEvent(&copy);
                         });
        ChangeOccurrence(*personal, kind().day(2), Dragged([](TSchedulerControlEvent& clone) {
                             clone.MoveTo(clone.Start() + kHour);
                         }));
    }

    std::vector<std::string> Shown(TSchedulerStorage& store) {
        return ShownEvents(store, kFirstDay, kShownDays);
    }

    // What the personal and the group calendar show after the next start of
    // the user program, which loads one of its calendar files.
    std::pair<std::vector<std::string>, std::vector<std::string>>
    ShownAfterStartFrom(void (GroupCalendarExchange::*load)()) {
        std::unique_ptr<TSchedulerStorage> own = MakeProgramStore();
        std::unique_ptr<TSchedulerStorage> all = MakeProgramStore();
        std::unique_ptr<TSchedulerStorage> loaded = MakeProgramStore();
        RecordingView views[3];
        GroupCalendarExchange started{host,
                                      presence,
                                      {*own, views[0]},
                                      {*all, views[1]},
                                      {*loaded, views[2]},
                                      folder.Path()};
        (started.*load)();
        started.DistributeTransitCalendar();
        return {Shown(*own), Shown(*all)};
    }
};

TEST_P(ChangedOccurrenceRoad, EveryStationShowsTheSeriesAsTheUserLeftIt) {
    AddSeries();
    ChangeOccurrence(*personal, kind().day(change().occurrence), change().apply);
    const std::vector<std::string> shown = Shown(*personal);
    std::size_t occurrences = 0;
    while (kind().day(static_cast<int>(occurrences)) < kFirstDay + kShownDays)
        ++occurrences;
    ASSERT_EQ(shown.size(), occurrences - 1) << "every occurrence but the deleted one";

    exchange.UploadOwnCalendar();
    const std::unique_ptr<TSchedulerStorage> fetched =
        CalendarFileReader(Upload()).LoadEvents(LoadFallback::WithoutSyncIDField);
    EXPECT_EQ(Shown(*fetched), shown) << "the manager's fetch";
    const std::unique_ptr<TSchedulerStorage> managers = MakeProgramStore();
    ReplaceUserEvents(*managers, *fetched, "WS07");
    EXPECT_EQ(Shown(*managers), shown) << "the manager's merge";
    WriteCalendarFile(Received(), *managers, 2, true, {{"WS07", "W", "11"}});
    EXPECT_EQ(Shown(*CalendarFileReader(Received()).LoadEvents(LoadFallback::WithoutIDD)), shown)
        << "the manager's next start";

    exchange.publicationAnnounced(true);
    exchange.LoadReceivedCalendar();
    exchange.DistributeTransitCalendar();
    EXPECT_EQ(Shown(*group), shown) << "the group calendar after the merge";
    EXPECT_EQ(Shown(*personal), shown) << "the personal calendar after the merge";

    const auto fromUpload = ShownAfterStartFrom(&GroupCalendarExchange::LoadTransitCalendar);
    EXPECT_EQ(fromUpload.first, shown) << "the personal calendar started from the upload";
    EXPECT_EQ(fromUpload.second, shown) << "the group calendar started from the upload";
    const auto fromReceived = ShownAfterStartFrom(&GroupCalendarExchange::LoadReceivedCalendar);
    EXPECT_EQ(fromReceived.first, shown) << "the personal calendar started from the publication";
    EXPECT_EQ(fromReceived.second, shown) << "the group calendar started from the publication";
}

INSTANTIATE_TEST_SUITE_P(
    SeriesAndChanges, ChangedOccurrenceRoad,
    testing::Combine(testing::ValuesIn(kSeriesKinds), testing::ValuesIn(kChanges)),
    [](const testing::TestParamInfo<ChangedOccurrenceRoad::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

} // namespace
