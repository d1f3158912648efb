// The My Resource window of the user program on its main window: what a new
// network name may be, and when the window refuses to change it.
#include "calendar-store/resources/resource_items.h"
#include "calendar-store/resources/resources.h"
#include "dialogs/form4_my_resource.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "platform/widgets/status_bar.h"
#include "shared-app/calendar/calendar_store.h"
#include "tests/user-app/isolated_form.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Saves names through the window that changes the program's own network name and checks what each
// one leads to: stored in kelmoUserV.ini with the window closed, or refused with one message and
// the window left open. The fixture loads an isolated main form, puts WS07 and Anna into its group
// calendar, and then creates the window on that form's context. Messages go to a scripted ask
// service, where the tests read them back. The window also follows the main form's server state
// panel, whose text alone can make it refuse a save.
const QString kTaken = "An resource with that name already exists. Please try a different name.";

class MyResourceTest : public testing::Test {
protected:
    // The group calendar is filled before the window is created. The text set last does not count
    // as an edit, so each test begins with Save disabled.
    void SetUp() override {
        form_.loaded();
        for (const char* name : {"WS07", "Anna"})
            AddNamedResource(form_.groupStorage(), name);
        window_.created();
        window_.TextEdit1->setText("WS07");
    }
    // The fallback "(none)" tells a missing entry from a stored name.
    std::string stored() const {
        return ProfileFile("kelmoUserV.ini").readString("MyName", "is", "(none)");
    }
    // Setting the text from code leaves Save disabled, and clicking a disabled button does
    // nothing, so the edit handler is called by hand between the two.
    void save(const QString& name) {
        window_.TextEdit1->setText(name);
        window_.TextEdit1Editing();
        window_.btnSave2->click();
    }

    // Members are destroyed in reverse order: the window goes before the form whose context it
    // holds, and the folder goes last.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
    TForm4 window_{form_.windowContext()};
};

TEST_F(MyResourceTest, NamesTheWindowRefusesOrStores) {
    struct Case {
        QString name;
        QString message; // empty: stored
    } cases[] = {
        {"WS07", ""},     // the own name kept, though the group calendar holds it
        {"Ivan", ""},     // a new name
        {"Anna", kTaken}, // another user's
        {"ANNA", kTaken}, // a case variant: files and the manager take it for Anna
        {"", kTaken},
        {"Zabiraite",
         "Sorry, this name cannot be used on the network. Please try a different name."},
        {"Team[1]", "Sorry, this name cannot be used on the network. Please try a different name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Without this a refused name would still find the "Ivan" stored two cases earlier instead
        // of "(none)".
        QFile::remove("kelmoUserV.ini");
        ScriptedAskService asked;
        // A stored name closes the window, so it has to be shown again for the next case.
        window_.setVisible(true);
        save(c.name);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(asked.messages().isEmpty());
            EXPECT_EQ(stored(), c.name.toStdString());
            EXPECT_FALSE(window_.isVisible()) << "closes";
        } else {
            ASSERT_EQ(asked.messages().size(), 1);
            EXPECT_EQ(asked.messages().first().text, c.message);
            EXPECT_EQ(stored(), "(none)");
            EXPECT_TRUE(window_.isVisible()) << "stays open for another try";
        }
    }
}

TEST_F(MyResourceTest, ATwentySixthCharacterCannotBeTyped) {
    window_.TextEdit1->clear();
    // Key events pass through the field's own input handling, so they count as edits where setText
    // does not. Of the 26 presses the first 25 are kept.
    for (int typed = 0; typed < 26; ++typed) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(window_.TextEdit1, &key);
    }
    EXPECT_EQ(window_.TextEdit1->text(), QString(25, 'x'));
    EXPECT_TRUE(window_.btnSave2->isEnabled()) << "typing is an edit";
}

TEST_F(MyResourceTest, SaveStaysDisabledUntilAnEditOrTheComputerName) {
    EXPECT_FALSE(window_.btnSave2->isEnabled());
    window_.TextEdit1->setText("set by the command");
    EXPECT_FALSE(window_.btnSave2->isEnabled());
    window_.Button1->click();
    EXPECT_EQ(window_.TextEdit1->text(), "WS07");
    EXPECT_TRUE(window_.btnSave2->isEnabled());
}

TEST_F(MyResourceTest, WhileTheManagerCorrectsOrIsOfflineTheOwnNameComesBack) {
    struct Case {
        QString state;
        QString refusal;
    } cases[] = {
        {"The KelmoManager is correcting the Calendar, please wait...",
         "Sorry, the KelmoManager is correcting the Calendar, you can view the resource name, "
         "but not make changes."},
        {"If the KelmoServer is offline, you can view the KelmoCalendar, but not make changes.",
         "Sorry, the KelmoManager is offline, you can view the resource name, but not make "
         "changes."},
    };
    for (const Case& c : cases) {
        ScriptedAskService asked;
        // The case is chosen by the panel's text alone; no manager is heard or lost here.
        form_.statusPanels().setPanelText(TForm1::kServerStatePanel, c.state);
        window_.setVisible(true);
        save("Ivan");
        ASSERT_EQ(asked.messages().size(), 1);
        EXPECT_EQ(asked.messages().first().text, c.refusal);
        EXPECT_EQ(window_.TextEdit1->text(), "WS07");
        EXPECT_TRUE(window_.isVisible());
        // The file must not exist at all, so it needs no removal between the cases.
        EXPECT_FALSE(QFile::exists("kelmoUserV.ini"));
    }
}

} // namespace
