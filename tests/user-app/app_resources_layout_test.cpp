// "Resources Layout..." on the group page's pop-up: the user orders and hides
// the resources the group page shows, for this program alone and until the
// next group calendar arrives.
#include "calendar-store/resources/resources.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/scheduler/views/scheduler_view.h"
#include "tests/shared-app/calendar_files.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Drives the resource layout dialog from the group page's pop-up menu to the displayed columns,
// and checks that the change stays in the group scheduler. SetUp writes a calendar file with three
// resources, which start() loads into a form before it turns to the group page. The test scripts
// the dialog's answer first and opens the menu second, since the dialog runs while the menu action
// is still being handled. Names are read back in display order, so the comparisons cover order as
// well as visibility.
std::vector<std::string> shownResources(const TScheduler& scheduler) {
    std::vector<std::string> names;
    for (const SchedulerResource& resource : scheduler.Resources())
        names.push_back(resource.name.toStdString());
    return names;
}

// Opens the pop-up of the empty cells and chooses the item; the items it
// offered come back.
QStringList chooseFromContentPopup(TScheduler& scheduler, const QString& item) {
    QStringList offered;
    // Queued before the event is sent: the menu runs its own event loop inside sendEvent, and only
    // a callback already waiting can act there.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            offered << action->text();
            // A disabled item is still listed in the result but not triggered.
            if (action->text() == item && action->isEnabled())
                action->trigger();
        }
        // Closing ends the menu's loop, so sendEvent returns even when no item matched.
        menu->close();
    });
    SchedulerView* view = scheduler.CurrentView();
    // Eight pixels in from the bottom right corner; a view of 800 by 600 is hit at (792, 592).
    const QPoint empty(view->width() - 8, view->height() - 8);
    QContextMenuEvent event(QContextMenuEvent::Mouse, empty, view->mapToGlobal(empty));
    QApplication::sendEvent(view, &event);
    return offered;
}

class ResourcesLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        writeCalendarFile("kelmoschLAN", {{"a", "Anna"}, {"b", "Bert"}, {"c", "WS07"}});
    }
    std::unique_ptr<IsolatedForm> start() {
        auto form = std::make_unique<IsolatedForm>();
        form->Schetchik->setEnabled(false);
        form->loaded();
        form->show();
        form->PageControl1->setActivePage(form->groupPage());
        return form;
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
};

TEST_F(ResourcesLayoutTest, TheGroupPageShowsItsOwnLayoutUntilTheNextGroupCalendar) {
    std::unique_ptr<IsolatedForm> form = start();
    ASSERT_EQ(shownResources(*form->groupScheduler()),
              (std::vector<std::string>{"Anna", "Bert", "WS07"}));
    // Compared with itself after the dialog, so the test need not know which names the personal
    // page shows.
    const std::vector<std::string> personal = shownResources(*form->Scheduler);
    asked_.workModal([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("lbResources");
        // Row 2 is WS07. Moving it up gives Anna, WS07, Bert; unchecking row 0 then hides Anna and
        // leaves WS07, Bert.
        list->setCurrentRow(2);
        dialog.findChild<QPushButton*>("btnUp")->click();
        list->item(0)->setCheckState(Qt::Unchecked); // Anna
        dialog.findChild<QPushButton*>("btnOK")->click();
        return dialog.result();
    });

    const QStringList offered =
        chooseFromContentPopup(*form->groupScheduler(), "&Resources Layout...");
    EXPECT_TRUE(offered.contains("&Resources Layout..."));
    EXPECT_EQ(asked_.modalWindows(), QStringList{"Resources Layout"});
    EXPECT_EQ(shownResources(*form->groupScheduler()), (std::vector<std::string>{"WS07", "Bert"}));
    EXPECT_EQ(shownResources(*form->Scheduler), personal);
    EXPECT_FALSE(chooseFromContentPopup(*form->Scheduler, "").contains("&Resources Layout..."))
        << "the personal page has no such item";
    // Gives a delayed broadcast or upload time to happen before its absence is checked.
    runEvents(300);
    EXPECT_FALSE(form->broadcasts.contains("IamIzmen")) << "nothing is uploaded";
    EXPECT_FALSE(QFile::exists("kelmoschLAN2"));

    // The old form must be gone before the next one loads; assigning alone would build the second
    // while the first still lives.
    form.reset();
    form = start();
    EXPECT_EQ(shownResources(*form->groupScheduler()),
              (std::vector<std::string>{"Anna", "Bert", "WS07"}))
        << "the group calendar as the manager published it";
}

} // namespace
