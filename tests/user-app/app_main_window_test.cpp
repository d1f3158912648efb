/*
 * Drives the main window through closing, minimising, the ribbon's buttons and the windows it
 * opens, and checks what the user is asked and which files result. Each test makes a temporary
 * folder the current directory before the form loads, because the program's files are found by
 * relative names. A scripted service answers the questions and closes the modal windows, so an
 * answer has to be set up before the action that needs it. The form records its saving and network
 * steps in a list, which shows their order.
 */
#include "calendar-store/core/control_event.h"
#include "calendar-store/reminders/reminders.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/app/shell_open.h"
#include "platform/app/silent_abort.h"
#include "shared-app/secondary_windows.h"
#include "tests/user-app/isolated_form.h"
#include "user-app/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// The main window with the hooks that the other commands fill recorded.
class Form : public test::IsolatedForm {
public:
    QStringList calls;
    bool cancelSaveDialog = false;

protected:
    // Throwing SilentAbort plays a user who cancels the save dialog. The step is recorded first,
    // so a test can tell a save that was given up from one that was never tried.
    void SaveBeforeQuitting() override {
        calls << "save";
        if (cancelSaveDialog)
            throw SilentAbort();
    }
    void LeaveNetwork() override { calls << "leave"; }
};

class MainWindowTest : public testing::Test {
protected:
    // The current directory has to change before loaded(), so that loading meets the empty folder
    // and not files of the directory the tests were started in.
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        form_.loaded();
        form_.show();
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previous_); }

    QTemporaryDir folder_;
    QString previous_;
    ScriptedAskService asked_;
    Form form_;
};

TEST_F(MainWindowTest, ClosingUnmodifiedAsksNothingAndLeavesTheNetwork) {
    EXPECT_EQ(form_.windowTitle(), "WS07 - KelmoUser v.6.3");
    EXPECT_TRUE(form_.close());
    EXPECT_TRUE(asked_.messages().isEmpty());
    // Only leaving the network is recorded: an unmodified calendar is closed without a save.
    EXPECT_EQ(form_.calls, QStringList{"leave"});
}

TEST_F(MainWindowTest, SaveQuestionOnCloseOfAModifiedCalendar) {
    // The calls tell the outcomes apart. Cancel reaches neither step, a cancelled save dialog
    // stops after "save", No goes straight to "leave", and Yes with a finished save does both. The
    // network is left only when the window really closes.
    struct Case {
        std::string file;
        AskButton answer;
        bool cancelSaveDialog;
        QString question;
        QStringList calls;
        bool closes;
    } cases[] = {
        {"", AskButton::Cancel, false, "Save changes before quitting?", {}, false},
        {"", AskButton::Yes, true, "Save changes before quitting?", {"save"}, false},
        {"", AskButton::No, false, "Save changes before quitting?", {"leave"}, true},
        {"/home/a/Week.kcf",
         AskButton::Yes,
         false,
         "Save changes to /home/a/Week.kcf before quitting?",
         {"save", "leave"},
         true},
    };
    for (const Case& c : cases) {
        // Each case gets its own service and form, since a closed form cannot be asked again and
        // the messages must count from zero.
        ScriptedAskService asked;
        Form form;
        form.loaded();
        form.show();
        form.edits().setModified(true);
        form.CurrentFile = c.file;
        form.cancelSaveDialog = c.cancelSaveDialog;
        // close() waits for the answer, so it is given beforehand.
        asked.answer(c.answer);
        EXPECT_EQ(form.close(), c.closes) << c.question.toStdString();
        EXPECT_EQ(form.isVisible(), !c.closes);
        ASSERT_EQ(asked.messages().size(), 1);
        const AskMessage& message = asked.messages().first();
        EXPECT_EQ(message.caption, "KelmoScheduler");
        EXPECT_EQ(message.text, c.question);
        EXPECT_EQ(message.icon, AskIcon::Question);
        EXPECT_EQ(message.buttons,
                  (QList<AskButton>{AskButton::Yes, AskButton::No, AskButton::Cancel}));
        EXPECT_EQ(form.calls, c.calls);
    }
}

TEST_F(MainWindowTest, TrayTextIsTheDayOfTheMonth) {
    // The day has no leading zero: the first of March gives "1", not "01".
    EXPECT_EQ(TForm1::TrayText(QDate(2024, 3, 1)), "1");
    EXPECT_EQ(TForm1::TrayText(QDate(2024, 3, 23)), "23");
    EXPECT_EQ(form_.TrayIcon->text(), TForm1::TrayText(QDate::currentDate()));
    EXPECT_EQ(form_.TrayIcon->hint(), "KelmoScheduler LAN (KelmoUser)");
    EXPECT_EQ(form_.TrayTimer->interval(), 60000);
    EXPECT_TRUE(form_.TrayTimer->enabled());
}

TEST_F(MainWindowTest, MinimisingStoresTheStatesAndDropsAnEdit) {
    form_.ribbon().button("BarButton72")->setChecked(true);
    // Starts an edit as a drag in the scheduler would, so that minimising has one to drop.
    emit form_.Scheduler->beforeDragEvent(nullptr);
    form_.Minimize();
    EXPECT_FALSE(form_.edits().editing());
    EXPECT_FALSE(form_.exchange().EventEditing());
    // Minimising must neither save the calendar nor leave the network, as closing does.
    EXPECT_TRUE(form_.calls.isEmpty());
    QFile store("Usr2barV.ini");
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    // The state is stored under the button's name with Windows line ends, which the binary
    // comparison includes.
    EXPECT_TRUE(store.readAll().contains("[BarButton72]\r\nchecked=True\r\n"));
}

TEST_F(MainWindowTest, AboutShowsAFreshAboutWindowModally) {
    // The click returns only after the modal window has closed, so its result is set up first.
    asked_.closeModal(0);
    form_.ribbon().button("BarLargeButton10")->click();
    EXPECT_EQ(asked_.modalWindows(), QStringList{"About KelmoScheduler LAN"});
}

// Without the guide beside the program (help/), a help file of the program's
// own name stands in for every help page; without either, the user is told.
TEST_F(MainWindowTest, HelpAndLinksOpenThroughTheDesktopOrSayWhyNot) {
    const QDir folder(folder_.path());
    const QString help = folder.filePath("HelpKelmoLANu.chm");
    const QString contents = folder.filePath("help/index.html");
    const QStringList buttons{"BarLargeButton9", "BarLargeButton16", "BarLargeButton17",
                              "BarButton107", "BarButton108"};
    struct Case {
        const char* name;
        QString helpFile; // written to the program folder first, when given
        bool opens;
        QString opened; // by each of the five buttons
        QString said;   // by each of the five buttons
    };
    // The cases follow the order of the search: the guide's page, its contents, then the help
    // file. In the third the file is there but the desktop refuses it, so the address is recorded
    // and a message is shown as well.
    const QList<Case> cases{
        {"the help file stands in for the guide", "HelpKelmoLANu.chm", true, help, {}},
        {"a guide without the pages opens its contents", "help/index.html", true, contents, {}},
        {"no program opens anything", "HelpKelmoLANu.chm", false, help,
         "No program on this computer can open the help file " + QDir::toNativeSeparators(help) +
             "."},
        {"no help at all",
         {},
         true,
         {},
         "The help file HelpKelmoLANu.chm was not found in " +
             QDir::toNativeSeparators(QDir::currentPath()) + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds of help are removed first, so a case finds only what it writes itself.
        QFile::remove("HelpKelmoLANu.chm");
        QDir("help").removeRecursively();
        if (!c.helpFile.isEmpty()) {
            // For "help/index.html" this makes the folder "help"; for a plain file name the path
            // is ".", which exists already. The file may stay empty, as the program only has to
            // find it.
            QDir().mkpath(QFileInfo(c.helpFile).path());
            QFile file(c.helpFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ScriptedAskService asked;
        QList<QUrl> opened;
        const ShellOpener previous = setShellOpener([&](const QUrl& url) {
            opened << url;
            return c.opens;
        });
        for (const QString& button : buttons)
            form_.ribbon().button(button)->click();
        // The opener refers to the list and the case of this round, so it has to be replaced
        // before they go out of scope.
        setShellOpener(previous);
        // With nothing to open the list has no entries; otherwise it holds the same address five
        // times, once for each button.
        const QList<QUrl> expected(c.opened.isEmpty() ? 0 : buttons.size(),
                                   QUrl::fromLocalFile(c.opened));
        EXPECT_EQ(opened, expected);
        QStringList said;
        for (const AskMessage& message : asked.messages())
            said << message.text;
        EXPECT_EQ(said, c.said.isEmpty() ? QStringList() : QStringList(buttons.size(), c.said));
    }
    EXPECT_EQ(form_.ribbon().button("BarLargeButton9")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, OpenItemOfTheReminderWindowOpensThePersonalEditor) {
    TSchedulerEvent* event = form_.Storage.createEvent();
    event->SetCaption("Dentist");
    event->Post();
    // The reminder passes on a control event that wraps the stored one, so the event is posted to
    // the storage before it is wrapped.
    TSchedulerControlEvent reminded(event);
    asked_.closeModal(QDialog::Rejected);
    form_.Storage.Reminders().DoOpenEvent(&reminded);
    // Offline, the personal calendar is read-only: the editor shows the event.
    EXPECT_EQ(asked_.modalWindows(), QStringList{"Dentist - Event [Read only]"});
}

TEST_F(MainWindowTest, StartWithTheSessionWritesAndRemovesTheAutostartEntry) {
    // The variable decides where the autostart entry is written; pointing it to the temporary
    // folder keeps the test out of the user's own settings.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()));
    const QString entry = QDir(folder_.path()).filePath("autostart/KelmoUser.desktop");
    RibbonButton* button = form_.ribbon().button("BarButton71");

    button->setChecked(true); // restored by code: no handler, no entry
    EXPECT_FALSE(QFile::exists(entry));
    // Unchecked again by code, so the click that follows switches the button on and runs the
    // handler.
    button->setChecked(false);
    button->click();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\"\n"));
    // The program folder (the working directory), where its settings and
    // calendars are; not the folder of the program file.
    ASSERT_NE(QDir(folder_.path()).canonicalPath(), QCoreApplication::applicationDirPath());
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link, while the entry holds the resolved path.
    EXPECT_TRUE(text.contains("Path=" + QDir(folder_.path()).canonicalPath() + "\n"))
        << text.toStdString();
    // The second click switches the button off, which has to delete the entry.
    button->click();
    EXPECT_FALSE(QFile::exists(entry));

    // qgetenv gives an empty value for a variable that was not set, so an empty one is removed and
    // not put back.
    if (saved.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(MainWindowTest, SecondaryWindowsAreCreatedHiddenInTheirOrder) {
    const auto windows = createSecondaryWindows(form_.windowContext());
    QStringList captions;
    for (const auto& window : windows) {
        captions << window->windowTitle();
        EXPECT_FALSE(window->isVisible());
    }
    // The order of creation is part of the check, and the captions are compared exactly, including
    // the space at the end of "Reminder Sound Options ".
    EXPECT_EQ(captions,
              (QStringList{"About KelmoScheduler LAN", "Reminder Sound Options ", "My Resource",
                           "Labels", "Work Range", "Event", "Email Reminder Options",
                           "Deleting Old Events", "Backup", "Restore", "Traffic Management"}));
}

} // namespace
