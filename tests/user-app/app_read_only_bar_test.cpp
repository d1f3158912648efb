// The bar above the personal calendar that says why it is read-only, driven
// by the manager's datagrams, the ageing ticks and the group calendars it
// publishes, and shown again by a program started anew.
#include "platform/app/scripted_ask_service.h"
#include "platform/widgets/info_bar.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/user-app/isolated_form.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QHostAddress kManager("10.213.0.2");

const QString kOffline = "The KelmoManager is offline: calendars are read-only until it is back.";
const QString kRead = "Your calendar is read-only: the KelmoManager gave you the right Read.";
const QString kCorrecting = "The KelmoManager is correcting the Calendar, please wait...";

// What the manager and the network do to a user program.
enum class Step {
    Tick,             // the ageing tick
    ManagerComesBack, // the manager announces itself, the next tick finds it
    ManagerLeaves,    // "n!o", and the tick that finds no manager
    PublishWrite,     // a group calendar giving WS07 "W" published and downloaded
    PublishRead,      // the same with "R"
    Correcting,       // "VsemZakr"
    EditBegins,       // an edit of the personal calendar
    EditEnds,
};

class ReadOnlyBarTest : public testing::Test {
protected:
    void start(IsolatedForm& form) {
        form.Schetchik->setEnabled(false);
        form.loaded();
    }
    void run(IsolatedForm& form, Step step) {
        switch (step) {
        case Step::Tick:
            form.presence().age();
            break;
        case Step::ManagerComesBack:
            form.port.deliver("MANAGER", kManager);
            form.port.deliver("O!M", kManager);
            form.presence().age();
            break;
        case Step::ManagerLeaves:
            form.port.deliver("n!o", kManager);
            form.presence().age();
            break;
        case Step::PublishWrite:
        case Step::PublishRead:
            publish(step == Step::PublishWrite ? "W" : "R");
            form.port.deliver("Zabiraite", kManager);
            form.exchange().downloadEnded(true);
            break;
        case Step::Correcting:
            form.port.deliver("VsemZakr", kManager);
            break;
        case Step::EditBegins:
            form.exchange().editBegan();
            break;
        case Step::EditEnds:
            form.exchange().editEnded();
            break;
        }
    }
    // The group calendar as received in the program folder.
    static void publish(const std::string& ownRight) {
        const std::unique_ptr<TSchedulerStorage> group = MakeProgramStore();
        for (const char* name : {"WS07", "Anna"})
            AddNamedResource(*group, name);
        AddEvent(*group, "Review", Variant("WS07"));
        WriteCalendarFile("kelmoschLAN", *group, 2, true,
                          {{"WS07", ownRight, "11"}, {"Anna", "W", "11"}});
    }
    static InfoBar& bar(IsolatedForm& form) {
        return *form.findChild<InfoBar*>("ReadOnlyBar");
    }
    // The bar's text while it shows, else empty.
    static QString shown(IsolatedForm& form) {
        InfoBar& readOnly = bar(form);
        return readOnly.isVisibleTo(&form) ? readOnly.text() : QString();
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
};

TEST_F(ReadOnlyBarTest, TheBarSaysWhyWhileThePersonalCalendarIsReadOnly) {
    using enum Step;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString text;
    } cases[] = {
        {"before the first tick", {}, ""},
        {"no manager heard", {Tick}, kOffline},
        {"the right Write", {ManagerComesBack, PublishWrite}, ""},
        {"the right Read", {ManagerComesBack, PublishRead}, kRead},
        {"correcting", {ManagerComesBack, PublishWrite, Correcting}, kCorrecting},
        {"the publication after the correction",
         {ManagerComesBack, PublishWrite, Correcting, PublishWrite},
         ""},
        {"the correction's publication gives Read",
         {ManagerComesBack, PublishWrite, Correcting, PublishRead},
         kRead},
        {"a correction while the right is Read",
         {ManagerComesBack, PublishRead, Correcting},
         kRead},
        {"the manager leaves while the right is Read",
         {ManagerComesBack, PublishRead, ManagerLeaves},
         kOffline},
        {"the manager leaves during a correction",
         {ManagerComesBack, PublishWrite, Correcting, ManagerLeaves},
         kOffline},
        {"back with the right Read", {Tick, ManagerComesBack, PublishRead, ManagerLeaves,
                                      ManagerComesBack},
         kRead},
        {"back after a correction",
         {ManagerComesBack, PublishWrite, Correcting, ManagerLeaves, ManagerComesBack},
         ""},
        // The publication arrives during an edit and is loaded at its end.
        {"a correction published during an edit",
         {ManagerComesBack, PublishWrite, EditBegins, Correcting, PublishWrite, EditEnds},
         ""},
    };
    for (const Case& c : cases) {
        QFile::remove("kelmoschLAN");
        IsolatedForm form;
        start(form);
        for (Step step : c.steps)
            run(form, step);
        EXPECT_EQ(shown(form), c.text) << c.name;
        // At start the calendar is read-only before any reason is known.
        if (!c.steps.empty()) {
            EXPECT_EQ(form.Scheduler->ReadOnly(), !c.text.isEmpty()) << c.name;
        }
    }
}

TEST_F(ReadOnlyBarTest, TheBarStandsAboveThePersonalCalendarAcrossItsWidth) {
    IsolatedForm form;
    start(form);
    form.resize(1280, 800);
    form.show();
    run(form, Step::Tick);
    QCoreApplication::processEvents();

    InfoBar& readOnly = bar(form);
    ASSERT_EQ(shown(form), kOffline);
    EXPECT_EQ(readOnly.parentWidget(), form.TabSheet1);
    EXPECT_LE(readOnly.geometry().bottom(), form.Scheduler->geometry().top());
    EXPECT_EQ(readOnly.width(), form.Scheduler->width());
    EXPECT_GT(form.Scheduler->height(), 10 * readOnly.height()) << "the calendar keeps its room";
    EXPECT_EQ(form.statusPanels().panelText(TForm1::kReadOnlyText), "Read Only")
        << "the status bar stays as it was";
    EXPECT_EQ(form.statusPanels().panelText(TForm1::kServerStatePanel),
              "If the KelmoServer is offline, you can view the KelmoCalendar, but not make "
              "changes.");

    run(form, Step::ManagerComesBack);
    run(form, Step::PublishWrite);
    QCoreApplication::processEvents();
    EXPECT_FALSE(readOnly.isVisible());
    EXPECT_EQ(form.Scheduler->geometry().top(), 0) << "the calendar takes the room back";
}

// The right is the one of the last received calendar, which a program
// started anew loads before it hears the manager.
TEST_F(ReadOnlyBarTest, AProgramStartedAnewShowsTheRightOfTheLastReceivedCalendar) {
    {
        IsolatedForm first;
        start(first);
        run(first, Step::ManagerComesBack);
        run(first, Step::PublishRead);
        ASSERT_EQ(shown(first), kRead);
    }
    IsolatedForm again;
    start(again);
    EXPECT_EQ(shown(again), kRead);
    run(again, Step::Tick);
    EXPECT_EQ(shown(again), kOffline);
    run(again, Step::ManagerComesBack);
    EXPECT_EQ(shown(again), kRead);
}

} // namespace
