// Edits of the personal calendar through its scheduler control: while online
// they are uploaded and announced, while offline they are refused; a calendar
// that arrives during an edit is loaded when the edit ends, and so are the
// e-mail results parked meanwhile; a new event carries its creator. The view
// commands act on both schedulers alike.
#include "dialogs/event_editor_form.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/status_bar.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/shared-app/calendar_files.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/shared-app/refused_mail.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <fstream>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Sends mouse and key events to the scheduler views of a shown main window and checks what becomes
// of an edit. While a drag or an editor is open, a guard in exchange() is up, and a published
// calendar or a mail result that arrives is parked. When the edit ends, the change is uploaded and
// the parked work is taken up. goOnline() has to come before an edit of the personal calendar,
// since its control is read-only until then. An upload is seen in the file kelmoschLAN2 and the
// broadcast IamIzmen.
const QHostAddress kManager("10.213.0.2");
const double kMeetingDay = 46000; // the first event of calendar files for tests
// Times are days with the hour as a fraction, so kMeetingDay + 9 * kHour is 46000.375, the start
// of the meeting.
const double kHour = 1.0 / 24;

class EditGuardsTest : public testing::Test {
protected:
    void SetUp() override {
        // Written before loaded(), so the form finds the calendar at start: the meeting of WS07 is
        // in the personal calendar even offline, while Anna's visit shows in the group storage
        // alone.
        writeCalendarFile("kelmoschLAN", {{"Group meeting", "WS07"}, {"Anna's visit", "Anna"}});
        form_.Schetchik->setEnabled(false);
        form_.loaded();
        // rectOfEvent() is asked for places on the screen, so the window gets a fixed size, is
        // shown on the meeting's day and handles its pending events before a test begins.
        form_.resize(1200, 900);
        form_.show();
        form_.Scheduler->GoToDate(static_cast<int>(kMeetingDay), gdmDay);
        QApplication::processEvents();
        form_.broadcasts.clear();
    }

    // The serving manager is heard: the program goes online and the rights
    // of the calendar it received open the personal calendar.
    void goOnline() {
        form_.ServerCalendarRequested = true;
        for (const char* datagram : {"MANAGER", "O!M"})
            form_.port.deliver(datagram, kManager);
        form_.presence().age();
        ASSERT_TRUE(form_.Online());
        ASSERT_FALSE(form_.Scheduler->ReadOnly());
    }
    SchedulerView* view() { return form_.Scheduler->CurrentView(); }
    QRectF shown(const QString& caption) {
        // The index belongs to the control's list of shown events, which rectOfEvent() takes, and
        // not to the storage. A caption that is missing fails the test and gives an empty
        // rectangle, as ASSERT cannot be used in a function that returns a value.
        SchedulerEventCache& events = form_.Scheduler->Events();
        for (int index = 0; index < events.count(); ++index) {
            if (events.at(index).caption == caption)
                return view()->rectOfEvent(index);
        }
        ADD_FAILURE() << caption.toStdString() << " is not shown";
        return {};
    }
    QRectF meeting() { return shown("Group meeting"); }
    // Looks the event up anew on each call, since a move, a deletion or a reload can change or
    // remove it; null when no event has the caption.
    TSchedulerEvent* storedMeeting() {
        for (int index = 0; index < form_.Storage.GetEventCount(); ++index) {
            if (form_.Storage.GetEvent(index)->Caption() == "Group meeting")
                return form_.Storage.GetEvent(index);
        }
        return nullptr;
    }
    // Grabs the meeting at its middle and holds it over another place.
    void holdMeetingOver(const QPointF& to) {
        Mouse(view(), QEvent::MouseButtonPress, meeting().center());
        // A move reports NoButton as its cause and the held left button in the button state. No
        // release is sent: the edit stays open until the test sends one.
        QMouseEvent move(QEvent::MouseMove, to, view()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(view(), &move);
    }
    bool announced() const { return form_.broadcasts.contains("IamIzmen"); }

    ProgramFolder folder_;
    DrivingAskService asked_;
    IsolatedForm form_;
};

TEST_F(EditGuardsTest, AMoveWhileOnlineIsUploadedAndAnnouncedAfterIt) {
    goOnline();
    // Grabbed at its middle, the hour from 9:00 is dropped as the hour from 11:00.
    const QPointF to = PointAt(view(), kMeetingDay + 11.5 * kHour);
    holdMeetingOver(to);
    EXPECT_TRUE(form_.exchange().EventEditing()) << "during the drag";
    Mouse(view(), QEvent::MouseButtonRelease, to);

    ASSERT_NE(storedMeeting(), nullptr);
    EXPECT_NEAR(storedMeeting()->Start(), kMeetingDay + 11 * kHour, 1e-9);
    EXPECT_FALSE(form_.exchange().EventEditing());
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.uploadTimer()->enabled());
    EXPECT_FALSE(announced()) << "not before 100 ms";
    // The loop runs until the upload timer fires; kelmoschLAN2 is then written, the change is
    // broadcast, and the timer is off again.
    ASSERT_TRUE(waitUntil([&] { return announced(); }));
    EXPECT_TRUE(QFile::exists("kelmoschLAN2"));
    EXPECT_FALSE(form_.uploadTimer()->enabled());
}

TEST_F(EditGuardsTest, TheControlOpensTheProgramsEditorAndItsChangeIsUploaded) {
    goOnline();
    QString editorClass;
    // The handler runs inside the double-click below, so what it finds out is copied to a variable
    // that outlives the dialog.
    asked_.drive([&](QDialog& dialog) {
        editorClass = dialog.metaObject()->className();
        auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
        EXPECT_TRUE(form_.exchange().EventEditing()) << "while the editor is open";
        editor.teSubject->setText("Group meeting moved");
        editor.btnOk->click();
        return dialog.result();
    });
    Mouse(view(), QEvent::MouseButtonDblClick, meeting().center());

    EXPECT_EQ(editorClass, "kelmo::TMySchedulerEventEditorForm");
    EXPECT_EQ(captions(form_.Storage), std::vector<std::string>{"Group meeting moved"});
    EXPECT_FALSE(form_.exchange().EventEditing());
    ASSERT_TRUE(waitUntil([&] { return announced(); }));
}

TEST_F(EditGuardsTest, WhileOfflineThePersonalCalendarRefusesEditsAndUploadsNothing) {
    ASSERT_FALSE(form_.Online());
    EXPECT_TRUE(form_.Scheduler->ReadOnly());
    const QRectF rect = meeting();
    // Three ways to change the meeting: moving it by its middle, pulling its lower edge, gripped
    // one pixel inside the rectangle, toward 12:00, and deleting it once selected.
    Drag(view(), rect.center(), PointAt(view(), kMeetingDay + 11 * kHour));
    Drag(view(), QPointF(rect.center().x(), rect.bottom() - 1),
         PointAt(view(), kMeetingDay + 12 * kHour));
    Mouse(view(), QEvent::MouseButtonPress, rect.center());
    Mouse(view(), QEvent::MouseButtonRelease, rect.center());
    Key(view(), Qt::Key_Delete);

    ASSERT_NE(storedMeeting(), nullptr);
    EXPECT_NEAR(storedMeeting()->Start(), kMeetingDay + 9 * kHour, 1e-9);
    EXPECT_NEAR(storedMeeting()->Finish(), kMeetingDay + 10 * kHour, 1e-9);
    EXPECT_FALSE(form_.exchange().EventEditing());
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_FALSE(form_.uploadTimer()->enabled());
    // 150 ms is longer than the 100 ms an upload waits, so an upload that had been started would
    // show by now.
    runEvents(150);
    EXPECT_FALSE(announced());
    EXPECT_FALSE(QFile::exists("kelmoschLAN2"));
}

TEST_F(EditGuardsTest, DeletingWhileOnlineIsUploadedAndUnsavedAlsoForOneOccurrence) {
    // The series starts a week earlier on the same weekday, so the day on view shows a later
    // occurrence, from 14:00 to 15:00, clear of the meeting from 9:00 to 10:00.
    sample::AddWeekly(
        form_.Storage,
        {kMeetingDay - 7 + 14 * kHour, kMeetingDay - 7 + 15 * kHour, "Weekly", "WS07"},
        1 << dayOfWeek(static_cast<int>(kMeetingDay)));
    goOnline();
    struct Case {
        const char* caption;
        bool recurring;
    } cases[] = {{"Group meeting", false}, {"Weekly", true}};
    for (const Case& c : cases) {
        // Each pass starts afresh; otherwise the broadcast, the flag and the file of the first
        // deletion would satisfy the checks of the second.
        form_.broadcasts.clear();
        form_.edits().setModified(false);
        QFile::remove("kelmoschLAN2");
        const QPointF at = shown(c.caption).center();
        Mouse(view(), QEvent::MouseButtonPress, at);
        Mouse(view(), QEvent::MouseButtonRelease, at);
        asked_.answer(AskButton::Yes);
        Key(view(), Qt::Key_Delete);
        // True just for the occurrence of the series: the single event leaves the flag down.
        EXPECT_EQ(form_.exchange().RecurringDeletePending(), c.recurring) << c.caption;
        EXPECT_TRUE(form_.uploadTimer()->enabled()) << c.caption;
        EXPECT_TRUE(form_.edits().modified()) << "a deletion is a change to save";
        ASSERT_TRUE(waitUntil([&] { return announced(); })) << c.caption;
        EXPECT_FALSE(form_.exchange().RecurringDeletePending()) << "the upload clears it";
    }
    EXPECT_EQ(form_.Scheduler->Events().count(), 0);
}

TEST_F(EditGuardsTest, EveryLabelChosenFromThePopUpMenuWhileOnlineIsUploaded) {
    goOnline();
    // Label 0 comes second so that going back from label 1 is tested as a change of its own. The
    // first upload has switched the timer off, so finding it on again is the work of the second
    // choice.
    for (int label : {1, 0}) {
        form_.broadcasts.clear();
        form_.Scheduler->EventPopupChoice(0, TSchedulerEventPopupItem::Label, label);
        EXPECT_TRUE(form_.uploadTimer()->enabled()) << label;
        EXPECT_TRUE(form_.edits().modified());
        ASSERT_TRUE(waitUntil([&] { return announced(); })) << label;
    }
}

// The published calendar was made before the move: the move goes up first
// and stays in the personal calendar; the manager merges it and publishes it
// back.
TEST_F(EditGuardsTest, ACalendarPublishedDuringAnEditIsLoadedWhenTheEditEndsAfterTheChangeWentUp) {
    goOnline();
    const QPointF to = PointAt(view(), kMeetingDay + 11.5 * kHour);
    holdMeetingOver(to);

    // The manager publishes; the download lands in the file meanwhile.
    form_.port.deliver("Zabiraite", kManager);
    // The datagram alone marks the reload as pending; the file is replaced afterwards, and
    // downloadEnded(true) during the edit must still leave the personal calendar as it is.
    EXPECT_TRUE(form_.exchange().GroupReloadPending());
    writeCalendarFile("kelmoschLAN", {{"Manager's review", "WS07"}, {"Anna's visit", "Anna"}});
    form_.exchange().downloadEnded(true);
    EXPECT_EQ(captions(form_.Storage), std::vector<std::string>{"Group meeting"})
        << "not during the edit";

    // The release runs the whole chain in one call: end of the edit, upload, reload of the group
    // calendar. No event loop is needed, so the checks below do not wait.
    Mouse(view(), QEvent::MouseButtonRelease, to);
    EXPECT_FALSE(form_.exchange().GroupReloadPending());
    EXPECT_FALSE(form_.exchange().EventEditing());
    EXPECT_TRUE(announced()) << "at once, before the reload";
    // Reads the uploaded file back to show that it carries the move to 11:00; the broadcast alone
    // would say nothing about its content.
    const std::unique_ptr<TSchedulerStorage> uploaded =
        CalendarFileReader("kelmoschLAN2").LoadEvents(LoadFallback::WithoutSyncIDField);
    ASSERT_EQ(captions(*uploaded), std::vector<std::string>{"Group meeting"});
    EXPECT_NEAR(uploaded->GetEvent(0)->Start(), kMeetingDay + 11 * kHour, 1e-9);
    ASSERT_NE(storedMeeting(), nullptr);
    EXPECT_EQ(captions(form_.Storage), std::vector<std::string>{"Group meeting"});
    EXPECT_NEAR(storedMeeting()->Start(), kMeetingDay + 11 * kHour, 1e-9);
    EXPECT_EQ(captions(form_.groupStorage()),
              (std::vector<std::string>{"Manager's review", "Anna's visit"}));
    EXPECT_FALSE(form_.uploadTimer()->enabled()) << "nothing more goes up";
}

// The stamp shows in the editor and is stored by its OK; the computer's
// locale gives the forms, without a zone name.
TEST_F(EditGuardsTest, ANewEventIsStampedWithTheCreatorAndAnExistingStampStays) {
    // The default locale is shared by the whole process, so a destructor puts the system's back,
    // also when a failed ASSERT leaves the test early.
    struct LocaleBack {
        ~LocaleBack() { QLocale::setDefault(QLocale::system()); }
    } localeBack;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 9:41:07 is 9 * 3600 + 41 * 60 + 7 = 34867 seconds, divided by 86400 for the fraction of the
    // day; day 46000 is 9 December 2025, which the German short format writes as 09.12.25.
    form_.SchedulerClock.now = [] { return kMeetingDay + (9 * 3600 + 41 * 60 + 7) / 86400.0; };
    const QString stamp = "Created by WS07 on 09.12.25 at 09:41:07";
    goOnline();
    const QPointF empty = PointAt(view(), kMeetingDay + 10.5 * kHour);

    struct Case {
        const char* what;
        bool ok;
        std::vector<std::string> captions;
    } cases[] = {{"cancelled", false, {"Group meeting"}},
                 {"stored", true, {"Group meeting", "Dentist"}}};
    // The cancelled case goes first, as it leaves the place at 10:30 empty for the next
    // double-click; the stored one fills it.
    for (const Case& c : cases) {
        form_.edits().setModified(false);
        QString shown;
        bool modifiedWhileOpen = false;
        asked_.drive([&](QDialog& dialog) {
            auto& editor = static_cast<TMySchedulerEventEditorForm&>(dialog);
            // Read before anything is typed or clicked, so the stamp and the modified flag are
            // what opening the editor brought about.
            shown = editor.LblOwner->text();
            modifiedWhileOpen = form_.edits().modified();
            editor.teSubject->setText("Dentist");
            (c.ok ? editor.btnOk : editor.btnCancel)->click();
            return dialog.result();
        });
        Mouse(view(), QEvent::MouseButtonDblClick, empty);
        EXPECT_EQ(shown, stamp) << c.what;
        EXPECT_TRUE(modifiedWhileOpen) << c.what << ": marked when the editor opens";
        EXPECT_TRUE(form_.edits().modified()) << c.what;
        EXPECT_EQ(captions(form_.Storage), c.captions) << c.what;
    }
    TSchedulerEvent* dentist = form_.Storage.GetEvent(1);
    EXPECT_EQ(dentist->GetCustomFieldValueByName("FLblOwner").ToString(), stamp.toStdString());

    // The clock still gives 9:41:07 on another date, so a stamp written anew by the editor would
    // differ from Anna's.
    const std::string annas = "Created by Anna on 01.12.25 at 08:00:00";
    storedMeeting()->BeginEditing();
    storedMeeting()->SetCustomFieldValueByName("FLblOwner", Variant(annas));
    storedMeeting()->EndEditing();
    asked_.drive([&](QDialog& dialog) {
        auto& editor = static_cast<TMySchedulerEventEditorForm&>(dialog);
        EXPECT_EQ(editor.LblOwner->text().toStdString(), annas);
        editor.btnOk->click();
        return dialog.result();
    });
    Mouse(view(), QEvent::MouseButtonDblClick, meeting().center());
    EXPECT_EQ(storedMeeting()->GetCustomFieldValueByName("FLblOwner").ToString(), annas);
}

// Results of reminder e-mails that arrive during an edit wait for its end;
// a calendar distributed over the personal one meanwhile gives its events new
// IDs, so what waited for the old ones is dropped.
TEST_F(EditGuardsTest, MailResultsParkedDuringAnEditGoIntoTheEventAtItsEndOrAfterADistribution) {
    refuseMailOf(*storedMeeting());
    goOnline();
    const int id = queueId(*storedMeeting());
    const QPointF to = PointAt(view(), kMeetingDay + 11.5 * kHour);
    holdMeetingOver(to);
    sendMailOf(form_, id);
    EXPECT_EQ(form_.mail().TreeListInfoMemo().size(), 1u);
    form_.ApplyQueuedMailStatus();
    EXPECT_EQ(form_.mail().TreeListInfoMemo().size(), 1u) << "kept while the edit goes on";
    EXPECT_EQ(mailStatusOf(form_.Storage, id), "");
    Mouse(view(), QEvent::MouseButtonRelease, to);
    EXPECT_TRUE(form_.mail().TreeListInfoMemo().empty());
    EXPECT_EQ(mailStatusOf(form_.Storage, id), "n") << "applied at the end of the edit";

    // The next edit's end distributes a calendar that takes the right to
    // write away: the personal calendar follows it and the result waited in vain.
    holdMeetingOver(PointAt(view(), kMeetingDay + 9.5 * kHour));
    sendMailOf(form_, queueId(*storedMeeting()));
    ASSERT_EQ(form_.mail().TreeListInfoMemo().size(), 1u);
    form_.port.deliver("Zabiraite", kManager);
    // The rights R make the difference from a calendar that stays writable: there the personal
    // calendar keeps its own change, here it is replaced by the published events.
    writeCalendarFile("kelmoschLAN", {{"Manager's review", "WS07"}, {"Anna's visit", "Anna"}}, "R");
    form_.exchange().downloadEnded(true);
    Mouse(view(), QEvent::MouseButtonRelease, PointAt(view(), kMeetingDay + 9.5 * kHour));
    EXPECT_EQ(captions(form_.Storage), std::vector<std::string>{"Manager's review"});
    EXPECT_TRUE(form_.mail().TreeListInfoMemo().empty());
    // An empty status shows that the parked result did not land in the event that took the old
    // one's place.
    EXPECT_EQ(form_.Storage.GetEvent(0)->GetCustomFieldValueByName("FLblStatus").ToString(), "");
}

TEST_F(EditGuardsTest, ACalendarThatCannotBeLoadedAfterAnEditIsReportedAndTheEditStillGoesUp) {
    goOnline();
    const QPointF to = PointAt(view(), kMeetingDay + 11.5 * kHour);
    holdMeetingOver(to);
    form_.port.deliver("Zabiraite", kManager);
    std::ofstream("kelmoschLAN", std::ios::binary) << "not a calendar at all";
    Mouse(view(), QEvent::MouseButtonRelease, to);

    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages().first().icon, AskIcon::Error);
    EXPECT_TRUE(form_.exchange().GroupReloadPending()) << "tried again at the next edit's end";
    // The failed load must not leave the guard up, or what arrives later would go on being held
    // back.
    EXPECT_FALSE(form_.exchange().EventEditing());
    EXPECT_EQ(captions(form_.Storage), std::vector<std::string>{"Group meeting"});
    ASSERT_TRUE(waitUntil([&] { return announced(); }));
}

TEST_F(EditGuardsTest, AGroupEventLookedAtHoldsBackOnlyTheDistributionThatArrivesMeanwhile) {
    goOnline();
    form_.PageControl1->setActivePage(form_.groupPage());
    TScheduler& group = *form_.groupScheduler();
    group.GoToDate(static_cast<int>(kMeetingDay), gdmDay);
    QApplication::processEvents();
    auto groupMeeting = [&] {
        for (int index = 0; index < group.Events().count(); ++index) {
            if (group.Events().at(index).caption == "Group meeting")
                return group.CurrentView()->rectOfEvent(index).center();
        }
        ADD_FAILURE() << "the meeting is not shown";
        return QPointF();
    };
    // An own change not yet published by the manager.
    AddEvent(form_.Storage, "Own change", Variant("WS07"), kMeetingDay + 16 * kHour);

    // Nothing arrives while this first window is open, so closing it must not distribute the group
    // calendar; the own change would be lost by that, as the second round shows.
    asked_.drive([&](QDialog&) {
        EXPECT_TRUE(form_.exchange().GroupEventEditing());
        return int(QDialog::Rejected);
    });
    Mouse(group.CurrentView(), QEvent::MouseButtonDblClick, groupMeeting());
    EXPECT_FALSE(form_.exchange().GroupEventEditing());
    EXPECT_EQ(captions(form_.Storage), (std::vector<std::string>{"Group meeting", "Own change"}))
        << "nothing was held back, nothing is distributed";

    asked_.drive([&](QDialog&) {
        writeCalendarFile("kelmoschLAN", {{"Manager's review", "WS07"}, {"Anna's visit", "Anna"}});
        // The download ends under the open window: the group storage keeps the old events until
        // the window closes, and then the personal calendar is filled from the new ones, without
        // the own change.
        form_.exchange().downloadEnded(true);
        EXPECT_EQ(captions(form_.groupStorage()),
                  (std::vector<std::string>{"Group meeting", "Anna's visit"}));
        return int(QDialog::Rejected);
    });
    Mouse(group.CurrentView(), QEvent::MouseButtonDblClick, groupMeeting());
    EXPECT_EQ(captions(form_.groupStorage()),
              (std::vector<std::string>{"Manager's review", "Anna's visit"}));
    EXPECT_EQ(captions(form_.Storage), std::vector<std::string>{"Manager's review"});
}

TEST_F(EditGuardsTest, TheGroupPageShowsReadOnlyEvenWhenThePersonalCalendarIsWritable) {
    goOnline();
    StatusBar& bar = form_.statusPanels();
    form_.PageControl1->setActivePage(form_.groupPage());
    // isHidden() tells whether the panel itself was hidden, whatever the state of its window. The
    // active page decides here, as the personal calendar stays writable throughout.
    EXPECT_TRUE(bar.panel(TForm1::kReadWriteText)->isHidden());
    EXPECT_EQ(bar.panel(TForm1::kReadOnlyText)->styleSheet(), "color: black;");
    form_.PageControl1->setActivePage(form_.TabSheet1);
    EXPECT_FALSE(bar.panel(TForm1::kReadWriteText)->isHidden());
    EXPECT_EQ(bar.panel(TForm1::kReadWriteText)->styleSheet(), "color: black;");
    EXPECT_EQ(bar.panel(TForm1::kReadOnlyText)->styleSheet(), "color: #808080;");
}

TEST_F(EditGuardsTest, ViewCommandsActOnBothSchedulers) {
    Ribbon& ribbon = form_.ribbon();
    ribbon.button("BarLargeButton20")->click();
    for (TScheduler* scheduler : {form_.Scheduler, form_.groupScheduler()})
        EXPECT_EQ(scheduler->ActiveView(), TSchedulerViewKind::Weeks);
    ribbon.button("BarLargeButton19")->click();
    for (TScheduler* scheduler : {form_.Scheduler, form_.groupScheduler()}) {
        EXPECT_EQ(scheduler->ActiveView(), TSchedulerViewKind::Day);
        EXPECT_EQ(scheduler->SelectedDays().size(), 5u) << "Monday to Friday";
    }
    EXPECT_FALSE(ribbon.button("BarLargeButton20")->isChecked());

    ribbon.button("BarButton28")->click();
    for (TScheduler* scheduler : {form_.Scheduler, form_.groupScheduler()})
        EXPECT_EQ(scheduler->ViewPosition(), vpRight) << "the navigator at the left";
    ribbon.button("BarButton36")->click();
    for (TScheduler* scheduler : {form_.Scheduler, form_.groupScheduler()})
        EXPECT_FALSE(scheduler->DateNavigatorVisible());
    // With the navigator hidden, its position has no meaning, so the position command BarButton28
    // is disabled along with BarButton12.
    EXPECT_FALSE(ribbon.button("BarButton12")->isEnabled());
    EXPECT_FALSE(ribbon.button("BarButton28")->isEnabled());

    ribbon.button("BarButton102")->click();
    for (TScheduler* scheduler : {form_.Scheduler, form_.groupScheduler()})
        EXPECT_FALSE(scheduler->ViewOptions().alwaysShowEventTime);
}

} // namespace
