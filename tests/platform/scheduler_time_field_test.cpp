// Times of day typed into the event editor as people write them, in the
// computer's locale; text that names no time is refused and changes nothing.
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/editors/time_field.h"
#include "tests/platform/scheduler_test_support.h"

#include <gtest/gtest.h>

namespace kelmo::test {
namespace {

using sample::Time;

TEST(TimeFromTypedText, ReadsTheFormsPeopleType) {
    struct Case {
        const char* locale;
        const char* typed;
        QTime expected; // invalid: no time of day
    };
    // Accepted forms include a missing colon, "0730", and a marker before the time. "12 am" is
    // midnight. Refused are hours that do not fit, "13 pm" and "25:00", minutes past 59, and a
    // single minute digit as in "7:5".
    const Case cases[] = {
        {"en_US", "7:00 AM", QTime(7, 0)},
        {"en_US", "7 pm", QTime(19, 0)},
        {"en_US", "19:30", QTime(19, 30)},
        {"en_US", " 12:15 p.m. ", QTime(12, 15)},
        {"en_US", "12 am", QTime(0, 0)},
        {"en_US", "0730", QTime(7, 30)},
        {"en_US", "7:30:00 PM", QTime(19, 30)},
        {"de_DE", "19.30", QTime(19, 30)},
        {"fr_FR", "7h30", QTime(7, 30)},
        {"ko_KR", "오후 7:00", QTime(19, 0)},
        {"en_US", "13 pm", QTime()},
        {"en_US", "25:00", QTime()},
        {"en_US", "7:60", QTime()},
        {"en_US", "7:5", QTime()},
        {"en_US", "soon", QTime()},
        {"en_US", "", QTime()},
    };
    for (const Case& c : cases) {
        const std::optional<QTime> read = timeFromTypedText(QString::fromUtf8(c.typed),
                                                            QLocale(QString::fromLatin1(c.locale)));
        // A refused text gives an empty optional, which becomes the invalid QTime() that the table
        // uses for such cases.
        EXPECT_EQ(read.value_or(QTime()), c.expected) << c.locale << " \"" << c.typed << "\"";
    }
}

TEST_F(SchedulerTest, TheEditorTakesTypedTimesAndRefusesOthersWithAMessage) {
    // The hour format is shared beyond this test, so it is kept here and put back at the end.
    const bool twentyFour = Is24HourTimeFormat();
    TSchedulerEvent* event = sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting"});
    struct Case {
        bool twentyFourHours;
        const char* typedStart;
        double start;    // of the event after OK
        QString message; // empty: none
    };
    // The cases run in order on one event, and each starts from what the last one left: 8:00, then
    // 7:45, and the two refused texts keep 7:45. Reordering them would change the expected starts.
    const Case cases[] = {
        {false, "8 am", day + Time(8), {}},
        {true, "7:45", day + Time(7, 45), {}},
        {false, "half past", day + Time(7, 45),
         "\"half past\" is not a time of day. Type a time such as 7:30 PM."},
        {true, "25:00", day + Time(7, 45),
         "\"25:00\" is not a time of day. Type a time such as 19:30."},
    };
    for (const Case& c : cases) {
        // Set before the editor opens, because the example in the message follows it: 7:30 PM or
        // 19:30.
        SetIs24HourTimeFormat(c.twentyFourHours);
        // Messages pile up over the cases, so each case compares with the number before it.
        const int messages = asks.messages().size();
        // The callback is handed over before the double click, as that click opens the window it
        // works on.
        asks.drive([&](QDialog& dialog) {
            auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
            editor.teStart->setText(QString::fromUtf8(c.typedStart));
            editor.btnOk->click();
            // After a refused text, OK leaves the window unaccepted, so Cancel ends it and the
            // event keeps its times.
            if (dialog.result() != QDialog::Accepted)
                editor.btnCancel->click();
            return dialog.result();
        });
        // The index is looked up again in each round, as the event may have been changed by the
        // round before.
        Mouse(View(), QEvent::MouseButtonDblClick, View()->rectOfEvent(IndexOf("Meeting")).center());
        EXPECT_NEAR(event->Start(), c.start, 1e-9) << c.typedStart;
        // Only the start is typed, yet the end follows: 8:00 gives 9:00, and 7:45 gives 8:45.
        EXPECT_NEAR(event->Finish(), c.start + Time(1), 1e-9) << c.typedStart << ": the hour moves";
        if (c.message.isEmpty()) {
            EXPECT_EQ(asks.messages().size(), messages) << c.typedStart;
        } else {
            // Must hold before the next line, because last() needs a list that is not empty.
            ASSERT_EQ(asks.messages().size(), messages + 1) << c.typedStart;
            EXPECT_EQ(asks.messages().last().text.toStdString(), c.message.toStdString());
        }
    }
    SetIs24HourTimeFormat(twentyFour);
}

} // namespace
} // namespace kelmo::test
