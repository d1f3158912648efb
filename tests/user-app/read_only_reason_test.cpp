// Why the personal calendar is read-only: the reason each fact gives alone,
// the precedence when several hold, and the reason gone when its fact ends.
#include "user-app/read_only/read_only_reason.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

using Input = std::function<void(ReadOnlyReason&)>;

// These five inputs are the whole vocabulary of the tests: a row in the table below is a history
// made of them, and the order inside it matters.
const Input found = [](ReadOnlyReason& r) { r.managerFound(); };
const Input lost = [](ReadOnlyReason& r) { r.managerLost(); };
const Input correcting = [](ReadOnlyReason& r) { r.correctionBegan(); };
// True stands for the right Write and false for Read. Applying Write also ends a running
// correction, as the row found, correcting, write shows.
const Input write = [](ReadOnlyReason& r) { r.ownRightApplied(true); };
const Input read = [](ReadOnlyReason& r) { r.ownRightApplied(false); };

TEST(ReadOnlyReason, EachFactAloneCombinedAndEnded) {
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        ReadOnlyCause cause;
    } cases[] = {
        {"nothing known yet", {}, ReadOnlyCause::None},
        {"offline", {lost}, ReadOnlyCause::ManagerOffline},
        {"right Read", {read}, ReadOnlyCause::RightRead},
        {"correcting", {found, correcting}, ReadOnlyCause::ManagerCorrecting},
        {"online with the right Write", {found, write}, ReadOnlyCause::None},
        {"offline over the right Read", {read, lost}, ReadOnlyCause::ManagerOffline},
        {"the right Read over a correction", {found, read, correcting}, ReadOnlyCause::RightRead},
        {"a correction then Read", {found, correcting, read}, ReadOnlyCause::RightRead},
        {"back online with Read", {read, lost, found}, ReadOnlyCause::RightRead},
        {"back online", {write, lost, found}, ReadOnlyCause::None},
        {"Read taken back", {read, write}, ReadOnlyCause::None},
        {"a correction ended by its publication", {found, correcting, write}, ReadOnlyCause::None},
        {"a correction ended by going offline", {found, correcting, lost},
         ReadOnlyCause::ManagerOffline},
        {"a correction ended by coming back", {correcting, lost, found}, ReadOnlyCause::None},
    };
    for (const Case& c : cases) {
        // A fresh object for each row, so that no fact of an earlier history carries over.
        ReadOnlyReason reason;
        for (const Input& input : c.inputs)
            input(reason);
        // Just the cause after the last input is compared. For read, lost, found it passes through
        // RightRead and ManagerOffline and must end as RightRead again: being offline hides the
        // right but does not forget it.
        EXPECT_EQ(reason.cause(), c.cause) << c.name;
    }
}

TEST(ReadOnlyReason, ListenersHearEachChangeOfTheCauseOnce) {
    ReadOnlyReason reason;
    std::vector<ReadOnlyCause> heard;
    QObject::connect(&reason, &ReadOnlyReason::changed,
                     [&](ReadOnlyCause cause) { heard.push_back(cause); });
    // Seven inputs give three signals. The first lost reports ManagerOffline and the second
    // changes nothing; read stays hidden behind being offline until found uncovers RightRead. The
    // correction ranks below Read, so it and the next found are silent, and write reports None.
    for (const Input& input : {lost, lost, read, found, correcting, found, write})
        input(reason);
    EXPECT_EQ(heard, (std::vector<ReadOnlyCause>{ReadOnlyCause::ManagerOffline,
                                                 ReadOnlyCause::RightRead, ReadOnlyCause::None}));
}

TEST(ReadOnlyReason, EachCauseHasItsText) {
    // No cause gives an empty text, not a sentence saying that the calendar can be edited.
    EXPECT_EQ(readOnlyText(ReadOnlyCause::None), "");
    EXPECT_EQ(readOnlyText(ReadOnlyCause::ManagerOffline),
              "The KelmoManager is offline: calendars are read-only until it is back.");
    EXPECT_EQ(readOnlyText(ReadOnlyCause::RightRead),
              "Your calendar is read-only: the KelmoManager gave you the right Read.");
    EXPECT_EQ(readOnlyText(ReadOnlyCause::ManagerCorrecting),
              "The KelmoManager is correcting the Calendar, please wait...");
}

} // namespace
