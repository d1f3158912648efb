// The guide as the programs meet it: the build's help folder put beside the
// program as scripts/run.sh puts it, the page that F1, the Help command and
// the links of the Help tab open, and the guide's own pages and links.
#include "dialogs/form5_labels.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/app/shell_open.h"
#include "shared-app/help/help_commands.h"
#include "shared-app/help/help_pages.h"
#include "tests/user-app/isolated_form.h"
#include "user-app/user_program.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QTableWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The program folder as scripts/run.sh prepares it: the build's guide copied
// into the folder "help" beside the program.
void putGuideBesideTheProgram() {
    // An ASSERT leaves only this function, so the fixture's constructor still runs on and loads
    // the form. The fatal failure is recorded, though, and googletest then skips the test's body.
    const QDir built(KELMO_HELP_DIR);
    ASSERT_TRUE(built.exists("index.html")) << "the build puts the guide into " KELMO_HELP_DIR;
    // The folder name is relative, so the copy lands in the current directory, the same one
    // guidePage builds its addresses from. QFile::copy refuses to overwrite, so the folder must
    // not already hold these pages.
    QDir().mkdir(kHelpFolder);
    for (const QString& page : built.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(built.filePath(page), QDir(kHelpFolder).filePath(page)));
}

// What the desktop was asked to open.
class OpenedUrls {
public:
    // The opener captures this object, so the object has to stay where it is while installed. The
    // list is declared before previous_ and therefore exists before the opener can be called.
    // Returning true tells the caller that the page was opened.
    OpenedUrls()
        : previous_(setShellOpener([this](const QUrl& url) {
              urls << url;
              return true;
          })) {}
    // Puts the earlier opener back, since the installed one would otherwise write into a list that
    // is gone.
    ~OpenedUrls() { setShellOpener(previous_); }
    QList<QUrl> urls;

private:
    ShellOpener previous_;
};

// Resolved against the current directory at the time of the call: "labels.html" becomes the file
// address of help/labels.html in the program folder.
QUrl guidePage(const QString& page) {
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString(kHelpFolder) + "/" + page));
}

// The event is sent, not posted, so it is handled before the call returns and the recorded
// addresses can be checked at once. It goes straight to the widget and skips the shortcut lookup
// that keys from the window system pass through.
void pressF1(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

class HelpTest : public testing::Test {
protected:
    HelpTest() {
        putGuideBesideTheProgram();
        form_.loaded();
        form_.show();
    }

    // The members are built in this order before the constructor's body runs: the folder is
    // current before the guide is copied, and the ask service is in place before the form loads.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
};

TEST_F(HelpTest, TheHelpCommandAndTheLinksOpenTheirPagesOfTheGuideBesideTheProgram) {
    const std::pair<const char*, const char*> buttons[] = {
        {"BarLargeButton9", "user-window.html"}, // Help, F1
        {"BarLargeButton16", "about.html"},      // Kelmo on the Web
        {"BarLargeButton17", "updates.html"},    // Check for free updates
        {"BarButton107", "problems.html"},       // Support Center
        {"BarButton108", "index.html"},          // Client Center
    };
    for (const auto& [button, page] : buttons) {
        SCOPED_TRACE(button);
        OpenedUrls opened;
        form_.ribbon().button(button)->click();
        // Comparing with a list of one catches a button that opens nothing as well as one that
        // opens its page twice.
        EXPECT_EQ(opened.urls, QList<QUrl>{guidePage(page)});
        // value(0) gives an empty address when nothing was opened, so this check fails without
        // reading past the end of the list.
        EXPECT_TRUE(QFileInfo(opened.urls.value(0).toLocalFile()).isFile());
    }
    EXPECT_EQ(form_.ribbon().button("BarLargeButton9")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(asked_.messages().isEmpty());
}

TEST_F(HelpTest, F1InASecondaryWindowOpensThePageAboutThatWindow) {
    TForm5 labels(form_.windowContext(), &form_);
    labels.created();
    labels.show();
    // Both dialogs are declared after their parents and so are destroyed first; a parent that went
    // first would try to delete them from the stack.
    QColorDialog chooser(&labels); // a window the Labels window opened
    QDialog unknown(&form_);       // a window the guide has no page for
    const std::pair<QWidget*, const char*> cases[] = {
        {labels.Grid1, "labels.html"},
        {&chooser, "labels.html"},
        {&unknown, "user-window.html"},
    };
    // The grid expects the page of the window it sits in, the chooser that of the Labels window
    // owning it, and the unknown dialog that of the main window.
    for (const auto& [widget, page] : cases) {
        SCOPED_TRACE(page);
        OpenedUrls opened;
        pressF1(widget);
        EXPECT_EQ(opened.urls, QList<QUrl>{guidePage(page)});
    }
}

// The Help button's F1 works only while the ribbon shows the Help tab.
TEST_F(HelpTest, F1InTheMainWindowOpensTheProgramsPageWhateverTabIsShown) {
    form_.ribbon().setCurrentIndex(0);
    // With the button visible, its own shortcut could be what opens the page in the program, and
    // the case meant here would not be set up.
    ASSERT_FALSE(form_.ribbon().button("BarLargeButton9")->isVisible());
    OpenedUrls opened;
    pressF1(form_.Scheduler);
    EXPECT_EQ(opened.urls, QList<QUrl>{guidePage("user-window.html")});
}

TEST_F(HelpTest, APageMissingFromAnOlderGuideOpensItsContents) {
    // Only the copy in the program folder is removed; the build's own page stays for the other
    // tests.
    QFile::remove(QDir(kHelpFolder).filePath("labels.html"));
    OpenedUrls opened;
    openHelp("HelpKelmoLANu.chm", "labels.html");
    EXPECT_EQ(opened.urls, QList<QUrl>{guidePage("index.html")});
}

// --- the guide itself ------------------------------------------------------

QStringList guidePages() {
    return QDir(KELMO_HELP_SOURCES).entryList({"*.html"}, QDir::Files, QDir::Name);
}

// A page that cannot be read gives an empty text, which then fails the checks of its content under
// the page's name.
QString textOf(const QString& page) {
    QFile file(QDir(KELMO_HELP_SOURCES).filePath(page));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(Guide, EveryPageHasItsTitleStyleAndWayBackAndEveryLinkArrives) {
    const QRegularExpression link("(?:href|src)=\"([^\"]*)\"");
    const QRegularExpression id("id=\"([^\"]*)\"");
    // Without a lower bound, a wrong or empty source folder would let the loops pass with nothing
    // checked.
    ASSERT_GE(guidePages().size(), 10);
    for (const QString& page : guidePages()) {
        SCOPED_TRACE(page.toStdString());
        const QString text = textOf(page);
        EXPECT_TRUE(text.startsWith("<!DOCTYPE html>"));
        EXPECT_TRUE(text.contains(QRegularExpression("<title>[^<]+</title>")));
        EXPECT_TRUE(text.contains("href=\"help.css\""));
        EXPECT_TRUE(text.contains("href=\"index.html\"")) << "the way back to the contents";
        for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
            const QUrl target(m.captured(1));
            if (!target.scheme().isEmpty()) {
                ADD_FAILURE() << "the guide reaches out of itself: " << m.captured(1).toStdString();
                // An address with a scheme is no file of the guide, so looking it up in the folder
                // would only add a second, misleading failure.
                continue;
            }
            // A link such as "#top" has an empty path and points into the page that holds it.
            const QString file = target.path().isEmpty() ? page : target.path();
            ASSERT_TRUE(QFileInfo::exists(QDir(KELMO_HELP_SOURCES).filePath(file)))
                << m.captured(1).toStdString();
            // For "labels.html#colors" the path names the file and "colors" must be among the ids
            // found in that file, not in the page with the link.
            if (target.hasFragment()) {
                QStringList ids;
                for (const QRegularExpressionMatch& i : id.globalMatch(textOf(file)))
                    ids << i.captured(1);
                EXPECT_TRUE(ids.contains(target.fragment())) << m.captured(1).toStdString();
            }
        }
    }
}

TEST(Guide, TheContentsListEveryPageAndTheBuildCopiesThemAll) {
    const QString contents = textOf(kHelpContents);
    for (const QString& page : guidePages()) {
        if (page != kHelpContents) {
            EXPECT_TRUE(contents.contains("href=\"" + page + "\"")) << page.toStdString();
        }
    }
    // The build folder is listed without a filter, so a leftover or foreign file there fails the
    // test just as a missing page does. Sorting both lists by name makes them comparable.
    EXPECT_EQ(QDir(KELMO_HELP_DIR).entryList(QDir::Files, QDir::Name),
              QDir(KELMO_HELP_SOURCES).entryList({"*.html", "*.css"}, QDir::Files, QDir::Name));
}

TEST(Guide, EveryPageTheProgramsOpenIsThere) {
    const HelpLinks links;
    QStringList named{kelmoUserSettings().helpPage,
                      "manager-window.html",
                      links.webSite,
                      links.updates,
                      links.support,
                      links.sales};
    for (const char* window :
         {"Form2", "Form3", "Form4", "Form5", "Form6", "MySchedulerEventEditorForm",
          "RecurrenceEventEditorForm", "EReminderForm", "ReminderForm", "AddressBookDlg", "Form9",
          "Form10", "Form11", "NetworkSetup", "ResourcesLayoutEditor"}) {
        const QString page = helpPageOfWindow(window);
        EXPECT_FALSE(page.isEmpty()) << window;
        named << page;
    }
    // The names are looked up among the guide's sources, so renaming a page there without changing
    // the program fails here.
    for (const QString& page : named)
        EXPECT_TRUE(guidePages().contains(page)) << page.toStdString();
}

} // namespace
