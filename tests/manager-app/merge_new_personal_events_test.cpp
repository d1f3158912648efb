// An event a user makes in "My Resource" belongs to the user's own resource,
// however the views group and whichever view shows the calendar: the
// manager merges from a user's upload only that user's events, so an event
// of no resource would be taken by nobody and would leave the user's own
// calendar at the next publication. Every way the personal scheduler offers
// to make an event, under every grouping and in every view, up to the merge
// of the upload into the group calendar.
#include "dialogs/event_editor_form.h"
#include "manager-app/exchange/user_events_merge.h"
#include "platform/scheduler/views/scheduler_view.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/user-app/isolated_form.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <functional>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QHostAddress kManager("10.213.0.2");

// A ribbon button and what it chooses.
struct Choice {
    const char* button;
    const char* name;
};

const Choice kGroupings[] = {
    {"BarButton76", "None"},
    {"BarButton77", "Resource"},
    {"BarButton78", "Date"},
};

const Choice kViews[] = {
    {"BarLargeButton18", "day"},
    {"BarLargeButton19", "work week"},
    {"BarButton56", "week"},
    {"BarLargeButton20", "month"},
    {"BarLargeButton21", "year"},
    {"BarLargeButton22", "time grid by hours"},
    {"BarLargeButton25", "time grid by days"},
};

// The cell nearest the middle of the view.
QPointF middleCell(const SchedulerView* view) {
    const QPointF middle(view->width() / 2.0, view->height() / 2.0);
    QPointF best;
    double nearest = 1e18;
    for (int x = 2; x < view->width(); x += 6) {
        for (int y = 2; y < view->height(); y += 6) {
            const QPointF at(x, y);
            const QPointF away = at - middle;
            const double distance = QPointF::dotProduct(away, away);
            if (distance < nearest && view->cellAt(at).valid) {
                nearest = distance;
                best = at;
            }
        }
    }
    EXPECT_LT(nearest, 1e18) << "the view shows no cell";
    return best;
}

void click(SchedulerView* view, QPointF at) {
    Mouse(view, QEvent::MouseButtonPress, at);
    Mouse(view, QEvent::MouseButtonRelease, at);
}

// Chooses the item of the pop-up menu of the cells at the point.
void chooseFromCellsPopup(SchedulerView* view, QPointF at, const QString& item) {
    QTimer::singleShot(0, [item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                action->trigger();
                break;
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at.toPoint(), view->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(view, &event);
}

class NewPersonalEventsTest : public testing::Test {
protected:
    using Way = std::function<void(SchedulerView*, QPointF, const QString&)>;

    void SetUp() override {
        // The group calendar of the last publication: the user may write.
        const std::unique_ptr<TSchedulerStorage> published = MakeProgramStore();
        InUpdate(*published, [&] {
            for (const char* name : {"WS07", "Anna"})
                AddNamedResource(*published, name);
        });
        WriteCalendarFile("kelmoschLAN", *published, 2, true,
                          {{"WS07", "W", "11"}, {"Anna", "W", "11"}});
        InUpdate(*group_, [&] {
            for (const char* name : {"MGR", "WS07", "Anna"})
                AddNamedResource(*group_, name);
        });

        user_.Schetchik->setEnabled(false);
        user_.loaded();
        user_.resize(1200, 900);
        user_.show();
        user_.ServerCalendarRequested = true;
        for (const char* datagram : {"MANAGER", "O!M"})
            user_.port.deliver(datagram, kManager);
        user_.presence().age();
        ASSERT_TRUE(user_.Online());
        ASSERT_FALSE(user_.Scheduler->ReadOnly());
    }

    // The program's event editor, given the subject and closed with OK.
    void editorSaves(const QString& caption) {
        asked_.drive([caption](QDialog& dialog) {
            auto& editor = static_cast<TSchedulerEventEditorForm&>(dialog);
            editor.teSubject->setText(caption);
            editor.btnOk->click();
            return dialog.result();
        });
    }

    TSchedulerEvent* personalEvent(const std::string& caption) {
        for (int index = 0; index < user_.Storage.GetEventCount(); ++index) {
            if (user_.Storage.GetEvent(index)->Caption() == caption)
                return user_.Storage.GetEvent(index);
        }
        return nullptr;
    }

    // The user's upload, merged as the manager merges the user's calendar.
    std::vector<std::string> mergedUpload() {
        user_.UploadOwnCalendar();
        const std::unique_ptr<TSchedulerStorage> fetched =
            CalendarFileReader("kelmoschLAN2").LoadEvents(LoadFallback::WithoutSyncIDField);
        ReplaceUserEvents(*group_, *fetched, "WS07");
        return eventsOf(*group_);
    }

    ProgramFolder folder_;
    DrivingAskService asked_;
    IsolatedForm user_;
    std::unique_ptr<TSchedulerStorage> group_ = MakeProgramStore();
};

TEST_F(NewPersonalEventsTest, EveryWayUnderEveryGroupingInEveryViewBelongsToTheOwnResource) {
    const std::vector<std::pair<const char*, Way>> ways = {
        {"typed in place",
         [](SchedulerView* view, QPointF at, const QString& caption) {
             click(view, at);
             Key(view, caption.at(0).toUpper().unicode(), caption.left(1));
             auto* typing = view->findChild<QLineEdit*>(QStringLiteral("InplaceEdit"));
             ASSERT_NE(typing, nullptr);
             Type(typing, caption.mid(1));
             Key(typing, Qt::Key_Return);
         }},
        {"editor by a double click",
         [this](SchedulerView* view, QPointF at, const QString& caption) {
             editorSaves(caption);
             Mouse(view, QEvent::MouseButtonDblClick, at);
         }},
        {"editor by Enter",
         [this](SchedulerView* view, QPointF at, const QString& caption) {
             editorSaves(caption);
             click(view, at);
             Key(view, Qt::Key_Return);
         }},
        {"New Event",
         [this](SchedulerView* view, QPointF at, const QString& caption) {
             editorSaves(caption);
             click(view, at);
             chooseFromCellsPopup(view, at, "&New Event");
         }},
        {"New All Day Event",
         [this](SchedulerView* view, QPointF at, const QString& caption) {
             editorSaves(caption);
             click(view, at);
             chooseFromCellsPopup(view, at, "New All Day &Event");
         }},
    };
    const std::string own = user_.MyName;
    ASSERT_EQ(own, "WS07");
    for (const Choice& grouping : kGroupings) {
        user_.ribbon().button(grouping.button)->click();
        for (const Choice& choice : kViews) {
            user_.ribbon().button(choice.button)->click();
            for (const auto& [way, make] : ways) {
                const std::string caption =
                    std::string(grouping.name) + " " + choice.name + " " + way;
                SCOPED_TRACE(caption);
                // The in-place editor of an earlier case is gone first.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                SchedulerView* view = user_.Scheduler->CurrentView();
                make(view, middleCell(view), QString::fromStdString(caption));

                TSchedulerEvent* made = personalEvent(caption);
                ASSERT_NE(made, nullptr) << "the event was made";
                EXPECT_TRUE(VarEquals(made->GetResourceID(), Variant(own)))
                    << "it belongs to the own resource alone";
                EXPECT_EQ(mergedUpload(), std::vector<std::string>{caption + "@WS07"})
                    << "the manager takes it into the group calendar";
                made->Delete();
            }
        }
    }
    EXPECT_EQ(asked_.messages().size(), 0) << "nothing was asked or refused";
}

} // namespace
