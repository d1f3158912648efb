// The eight export commands of the main window with scripted dialogs: the
// personal calendar, all of it or the selected days, to each format; the
// final file name and the question before replacing it; the empty calendar;
// cancelling; a file that cannot be written.
#include "platform/app/application.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/export/export_text.h"
#include "platform/widgets/ribbon.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/support/export_calendar.h"
#include "tests/support/export_files.h"
#include "tests/user-app/isolated_form.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {


// The subjects an export file holds, read as its format is read.
QStringList exportedSubjects(const QString& file) {
    // The suffix picks the reader, and whatever is not xml, xlsx or html is read as plain text. A
    // missing label gives no entry, so an export without events yields an empty list instead of a
    // failure.
    QStringList subjects;
    const QString suffix = QFileInfo(file).suffix();
    if (suffix == "xml") {
        for (const XmlEvent& event : readXmlEvents(file))
            subjects << event.value("Subject");
    } else if (suffix == "xlsx") {
        const QJsonArray rows = readXlsxRows(file);
        // The sheet is read with the label in column 0 and its value in column 1, so a subject is
        // found by its label and not by a fixed row.
        for (int row = 0; row < rows.size(); ++row) {
            if (cellText(rows, row, 0) == "Subject")
                subjects << cellText(rows, row, 1);
        }
    } else if (suffix == "html") {
        // The match is greedy but stops at a line end, so it relies on each subject row having a
        // line of its own.
        static const QRegularExpression subject("<tr><th>Subject</th><td>(.*)</td></tr>");
        for (const QRegularExpressionMatch& match : subject.globalMatch(fileText(file)))
            subjects << match.captured(1);
    } else {
        for (const QString& line : fileText(file).split('\n')) {
            if (line.startsWith("Subject: "))
                subjects << line.mid(9);
        }
    }
    return subjects;
}

// exportedSubjects returns HTML subjects as they stand in the file, so the expected ones are
// escaped to match instead of the file's being decoded.
QStringList escaped(const QStringList& texts) {
    QStringList list;
    for (const QString& text : texts)
        list << escapeMarkup(text);
    return list;
}

class ExportCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loaded();
        FillExportCalendar(form_.Storage, "WS07", "Anna");
    }

    // Monday to Wednesday, as the user selects them in the date navigator.
    void selectThreeDays() {
        // The navigator works in whole day numbers, so the date is cut to an int. The signal is
        // emitted by hand once the whole set is in place.
        const int monday = static_cast<int>(kExportMonday);
        TSchedulerDateNavigator* navigator = form_.Scheduler->DateNavigator();
        navigator->setSelection({monday, monday + 1, monday + 2});
        emit navigator->selectionChanged();
    }
    void run(const char* item) {
        QAction* command = form_.ribbon().menuItem(item);
        // A fatal assertion returns from this helper only, which keeps a missing item from being
        // dereferenced but lets the calling test go on.
        ASSERT_TRUE(command) << item;
        command->trigger();
    }
    QString file(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    QStringList files() const { return QDir(folder_.path()).entryList(QDir::Files); }

    // Members are destroyed in reverse order, so the form goes first, while the scripted answers
    // and the folder still exist.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
};

TEST_F(ExportCommandsTest, EachFormatWritesAllOrTheSelectedDaysUnderItsOwnExtension) {
    const struct {
        const char* item;
        const char* written;
        bool selected;
    } cases[] = {{"BarButton9", "all.xlsx", false},      {"BarButton10", "all.txt", false},
                 {"BarButton11", "all.html", false},     {"BarButton13", "all.xml", false},
                 {"BarButton94", "selected.xlsx", true}, {"BarButton95", "selected.txt", true},
                 {"BarButton96", "selected.html", true}, {"BarButton97", "selected.xml", true}};
    // The selection stands for all eight cases, so the first four also prove that a full export
    // pays no heed to it.
    selectThreeDays();
    for (const auto& c : cases) {
        // The chosen name ends in .dat each time; "all.dat" must come out as "all.xlsx", "all.txt"
        // and so on, never as itself.
        const QString chosen = file(QFileInfo(c.written).completeBaseName() + ".dat");
        asked_.chooseFile(chosen);
        if (QString(c.item) == "BarButton94")
            asked_.closeModal(QDialog::Accepted);
        run(c.item);
        const QStringList expected = c.selected ? kSelectedExportSubjects : kAllExportSubjects;
        const bool html = QString(c.written).endsWith(".html");
        EXPECT_EQ(exportedSubjects(file(c.written)), html ? escaped(expected) : expected) << c.item;
    }
    EXPECT_EQ(asked_.modalWindows(), QStringList{"Export To Excel"})
        << "only the Excel export of the selected days shows its options";
    EXPECT_TRUE(asked_.messages().isEmpty());
    EXPECT_FALSE(files().contains("all.dat"));
    EXPECT_EQ(asked_.fileDialogs().size(), 8);
    EXPECT_FALSE(asked_.fileDialogs().first().confirmOverwrite)
        << "the command asks about the final name itself";
}

TEST_F(ExportCommandsTest, TheGroupPageStillExportsThePersonalCalendar) {
    // This event is in the group storage alone, so its subject would turn up in the list if the
    // shown page decided what is exported.
    AddEvent(form_.groupStorage(), "Group only", Variant(std::string("Anna")));
    form_.PageControl1->setActivePage(form_.groupPage());
    asked_.chooseFile(file("events.xml"));
    run("BarButton13");
    EXPECT_EQ(exportedSubjects(file("events.xml")), kAllExportSubjects);
}

TEST_F(ExportCommandsTest, AnExistingFileOfTheFinalNameIsReplacedOnlyAfterYes) {
    for (const AskButton answer : {AskButton::No, AskButton::Yes}) {
        // The file is put back to "old" in each pass, so the Yes pass does not depend on what the
        // No pass left.
        writeFileAtomically(file("x.txt").toStdString(), "old");
        asked_.chooseFile(file("x.dat"));
        asked_.answer(answer);
        run("BarButton10");
        ASSERT_FALSE(asked_.messages().isEmpty());
        const AskMessage& question = asked_.messages().last();
        EXPECT_EQ(question.caption, "Export To Txt");
        EXPECT_TRUE(question.text.startsWith(file("x.txt") + " already exists."));
        EXPECT_EQ(question.buttons, QList<AskButton>({AskButton::Yes, AskButton::No}));
        EXPECT_EQ(fileText(file("x.txt")) == "old", answer == AskButton::No);
    }
    EXPECT_FALSE(files().contains("x.dat"));
}

TEST_F(ExportCommandsTest, ThreeSelectedDaysRunFromMidnightToTheirLastMinute) {
    form_.Storage.Clear();
    const double monday = kExportMonday;
    // The range includes Monday 00:00 and excludes Thursday 00:00. Sunday 21:00 is monday - 0.125
    // and falls short of it, Wednesday 23:59 is about monday + 2.9993 and is still inside, and
    // monday + 3 is already outside.
    AddEvent(form_.Storage, "Sunday evening", Variant::Null(), monday - 1 + sample::Time(21));
    AddEvent(form_.Storage, "Monday midnight", Variant::Null(), monday);
    AddEvent(form_.Storage, "Wednesday 23:59", Variant::Null(), monday + 2 + sample::Time(23, 59));
    AddEvent(form_.Storage, "Thursday midnight", Variant::Null(), monday + 3);
    selectThreeDays();
    asked_.chooseFile(file("days.xml"));
    run("BarButton97");
    EXPECT_EQ(exportedSubjects(file("days.xml")),
              QStringList({"Monday midnight", "Wednesday 23:59"}));
}

TEST_F(ExportCommandsTest, AnEmptyCalendarGivesItsMessageAndNoFileDialog) {
    form_.Storage.Clear();
    const struct {
        const char* item;
        const char* title;
    } cases[] = {{"BarButton9", "Export To Excel"},
                 {"BarButton95", "Export To Txt"},
                 {"BarButton11", "Export To Html"},
                 {"BarButton97", "Export To XML"}};
    // No file name is scripted here, since the emptiness check has to come before the file dialog.
    // The cases mix full and selected exports, as both must stop there.
    for (const auto& c : cases) {
        run(c.item);
        const AskMessage& message = asked_.messages().last();
        EXPECT_EQ(message.caption, c.title);
        EXPECT_EQ(message.text, "Sorry! Cannot create file, because KelmoCalendar is empty...");
        EXPECT_EQ(message.icon, AskIcon::Warning);
        EXPECT_EQ(message.buttons, QList<AskButton>{AskButton::Ok});
    }
    EXPECT_EQ(asked_.messages().size(), 4);
    EXPECT_TRUE(asked_.fileDialogs().isEmpty());
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(ExportCommandsTest, CancellingWritesNothingAndSaysNothing) {
    // An empty optional stands for a file dialog closed without a name.
    for (const char* item : {"BarButton9", "BarButton10", "BarButton11", "BarButton13",
                             "BarButton94", "BarButton95", "BarButton96", "BarButton97"}) {
        asked_.chooseFile(std::nullopt);
        run(item);
    }
    // The options of the workbook cancelled after the file was named.
    asked_.chooseFile(file("events.dat"));
    // Naming the file must not create it: the options window is still to come and may yet be
    // rejected.
    asked_.closeModal(QDialog::Rejected);
    run("BarButton94");
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(asked_.messages().isEmpty());
}

TEST_F(ExportCommandsTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    writeFileAtomically(file("events.xml").toStdString(), "old");
    QFile::setPermissions(file("events.xml"), QFile::ReadOwner);
    asked_.chooseFile(file("events.xml"));
    asked_.answer(AskButton::Yes);
    Application::guarded([this] { form_.BarButton13Click(); });
    // The first message is the question about replacing the file, answered Yes; the second is the
    // error from the write.
    ASSERT_EQ(asked_.messages().size(), 2);
    EXPECT_EQ(asked_.messages().last().icon, AskIcon::Error);
    EXPECT_EQ(fileText(file("events.xml")), "old");
    // The single entry also shows that no half-written temporary file stays behind.
    EXPECT_EQ(files(), QStringList{"events.xml"});
}

} // namespace
