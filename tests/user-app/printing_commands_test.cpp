// The print commands over a faked window: the link of the page shown, A4 for
// "My Resource" and Letter for "Group Resources" in PDF files, the guarded
// preview and page setup, and the print settings kept across a restart in
// ".\kelmoSprintV.ini". Then the same through the ribbons of both programs'
// main windows.
#include "platform/scheduler/control/scheduler_control.h"
#include "shared-app/printing/print_commands.h"
#include "tests/support/driving_ask_service.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/scheduler_sample.h"
#include "tests/user-app/isolated_form.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace kelmo::test {
namespace {

using sample::Day;
using sample::Time;

// Dates are day counts, so kMonday + 1 is Tuesday and kMonday + Time(9) is nine o'clock on Monday.
const int kMonday = static_cast<int>(Day(2024, 5, 13));

// The print dialog as the user fills it to print into a file.
std::function<int(QDialog&)> printInto(const QString& file) {
    // The file name is captured by value because the returned function runs later, when the dialog
    // opens. The cast needs the dialog to be a QPrintDialog, so this fits print() and not the
    // preview or the page setup.
    return [file](QDialog& dialog) {
        static_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(file);
        return int(QDialog::Accepted);
    };
}

// The selected days decide the pages: in the tests below each one gives a page of its own.
void selectDays(TScheduler& scheduler, const std::set<int>& days) {
    scheduler.DateNavigator()->setSelection(days);
    emit scheduler.DateNavigator()->selectionChanged();
}

class FakePrintHost : public PrintHost {
public:
    // A test changes this between commands to switch the calendar; the same PrintCommands then
    // takes the other link.
    bool personal = true;
    bool personalPageShown() const override { return personal; }
};

class PrintCommandsTest : public ::testing::Test {
protected:
    // The personal calendar has one event with its own caption on each of three days, so a page
    // can be told by its text. The group selection covers two days, which gives a different page
    // count. Storages and selections are in place before start() makes the links over these
    // schedulers.
    PrintCommandsTest() {
        sample::AddResource(personalStore_, "WS07");
        for (const auto& [day, caption] :
             {std::pair{0, "Dentist appointment"}, {1, "Call the bank"}, {2, "Pay the invoices"}})
            sample::AddSample(personalStore_,
                              {kMonday + day + Time(9), kMonday + day + Time(10), caption, "WS07"});
        sample::AddResource(groupStore_, "Anna");
        sample::AddResource(groupStore_, "Boris");
        sample::FillSampleWeek(groupStore_);
        personal_.SetStorage(&personalStore_);
        group_.SetStorage(&groupStore_);
        selectDays(personal_, {kMonday, kMonday + 1, kMonday + 2});
        selectDays(group_, {kMonday, kMonday + 1});
        start();
    }

    // The program starts: its window is made and loaded.
    void start() {
        // Calling this again stands for a restart: the old commands are dropped, and the new ones
        // carry over only what restore() reads from the settings file. The settings are stored
        // when a report has been generated, so a test finishes a print or a preview before it
        // restarts to see a change kept.
        commands_ = std::make_unique<PrintCommands>(
            host_, nullptr, personalAndGroupReportLinks(&personal_, &group_));
        commands_->PrintPropertiesStore.restore();
        QObject::connect(commands_->ComponentPrinter1.get(), &ComponentPrinter::endGenerateReport,
                         [this] { commands_->storePrintProperties(); });
    }

    QString file(const char* name) const { return QDir(folder_.path()).filePath(name); }

    // commands_ is last and so is destroyed first, before the schedulers it prints, which in turn
    // go before their storages.
    ProgramFolder folder_;
    sample::SampleStorage personalStore_;
    sample::SampleStorage groupStore_;
    TScheduler personal_;
    TScheduler group_;
    FakePrintHost host_;
    DrivingAskService asks_;
    std::unique_ptr<PrintCommands> commands_;
};

TEST_F(PrintCommandsTest, MyResourcePrintsOnA4AndGroupResourcesOnLetterEachCaptionOnItsDay) {
    asks_.drive(printInto(file("personal.pdf")));
    commands_->print();
    EXPECT_EQ(pdfPapers(file("personal.pdf")), QStringList({"A4", "A4", "A4"}));
    const QStringList personal = pdfPageTexts(file("personal.pdf"));
    ASSERT_EQ(personal.size(), 3);
    const char* captions[] = {"Dentist appointment", "Call the bank", "Pay the invoices"};
    for (int page = 0; page < 3; ++page) {
        // Each caption must be on the page of its own day and missing from the other two, which
        // makes nine checks for three pages.
        for (int day = 0; day < 3; ++day)
            EXPECT_EQ(personal[page].contains(captions[day]), page == day)
                << page << ": " << captions[day];
    }
    EXPECT_TRUE(QFile::exists(PrintCommands::kPrintPropertiesFile));

    host_.personal = false;
    asks_.drive(printInto(file("group.pdf")));
    commands_->print();
    EXPECT_EQ(pdfPapers(file("group.pdf")), QStringList({"letter", "letter"}));
    const QStringList group = pdfPageTexts(file("group.pdf"));
    ASSERT_EQ(group.size(), 2);
    for (const QString& page : group)
        EXPECT_TRUE(page.contains("KelmoScheduler Print Designer (Group Resources)"));
    EXPECT_TRUE(group[0].contains("Budget review"));
    EXPECT_TRUE(group[1].contains("Workshop: new invoicing"));
    EXPECT_FALSE(group[0].contains("Workshop: new invoicing"));
    EXPECT_EQ(asks_.messages().size(), 0);
}

TEST_F(PrintCommandsTest, ACancelledPrintWritesNothingAndAFailedOneIsNotTakenForAMissingPrinter) {
    asks_.closeModal(QDialog::Rejected);
    commands_->print();
    EXPECT_FALSE(QFile::exists(PrintCommands::kPrintPropertiesFile));

    // The folder does not exist, so the file cannot be created. The error leaves print() as an
    // exception, without the message about missing printers and without settings being stored.
    asks_.drive(printInto(file("no/such/folder.pdf")));
    EXPECT_THROW(commands_->print(), PrintError);
    EXPECT_EQ(asks_.messages().size(), 0);
    EXPECT_FALSE(QFile::exists(PrintCommands::kPrintPropertiesFile));
}

TEST_F(PrintCommandsTest, PreviewNeedsNoPrinterAndOnlyAFailureShowsTheNoPrinterMessage) {
    asks_.closeModal(QDialog::Accepted);
    commands_->preview();
    EXPECT_EQ(asks_.modalWindows(), QStringList({"KelmoScheduler Print Preview"}));
    EXPECT_EQ(asks_.messages().size(), 0);
    EXPECT_TRUE(QFile::exists(PrintCommands::kPrintPropertiesFile));

    // Stored margins that leave no room on the paper.
    QFile ini(PrintCommands::kPrintPropertiesFile);
    // The file just stored is replaced by two values only. Margins are in thousandths of an inch,
    // so 6000 + 6000 is 12 inches, more than the height of A4, about 11.7 inches.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[ComponentPrinter1Link1]\r\nmarginTop=6000\r\nmarginBottom=6000\r\n");
    ini.close();
    // The fixture restores settings only in start(), so the edited file takes effect through a
    // restart.
    start();
    commands_->preview();
    // Still the one window of the first preview: the failed one opened none.
    EXPECT_EQ(asks_.modalWindows().size(), 1);
    ASSERT_EQ(asks_.messages().size(), 1);
    const AskMessage& message = asks_.messages()[0];
    EXPECT_EQ(message.caption, "KelmoScheduler");
    EXPECT_EQ(message.text, "No printers are installed. To install a printer, point to Settings "
                            "on the Windows Start menu, click Printers, and then double-click Add "
                            "Printer. Follow the instructions in the wizard.");
    EXPECT_EQ(message.icon, AskIcon::Warning);
    EXPECT_EQ(message.buttons, QList<AskButton>{AskButton::Ok});

    // The group calendar's link is not affected.
    host_.personal = false;
    asks_.closeModal(QDialog::Accepted);
    commands_->preview();
    EXPECT_EQ(asks_.messages().size(), 1);
}

TEST_F(PrintCommandsTest, APageSetupChangeSurvivesARestart) {
    asks_.drive([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Page Setup");
        auto* paper = dialog.findChild<QComboBox*>("Paper");
        paper->setCurrentIndex(paper->findText(QPageSize::name(QPageSize::Letter)));
        dialog.findChild<QDoubleSpinBox*>("MarginLeft")->setValue(1.25);
        return int(QDialog::Accepted);
    });
    commands_->pageSetup();
    // This preview is here for its side effect: the end of its report stores the changed setup.
    asks_.closeModal(QDialog::Accepted);
    commands_->preview();

    start();
    const ReportSettings& restored = commands_->ComponentPrinter1Link1->settings;
    // The dialog takes inches and the settings hold thousandths: 1.25 becomes 1250, and Letter,
    // 8.5 by 11 inches, becomes 8500 by 11000.
    EXPECT_EQ(restored.marginLeft, 1250);
    EXPECT_EQ(restored.paperWidth, 8500);
    EXPECT_EQ(restored.paperHeight, 11000);
    // The other link keeps its half inch, since the two links have separate settings.
    EXPECT_EQ(commands_->ComponentPrinter1Link2->settings.marginLeft, 500);
    asks_.drive(printInto(file("after.pdf")));
    commands_->print();
    EXPECT_EQ(pdfPapers(file("after.pdf")), QStringList({"letter", "letter", "letter"}));
}

TEST_F(PrintCommandsTest, TheDesignerOfEachLinkHasItsCaption) {
    asks_.closeModal(QDialog::Rejected);
    commands_->designReport();
    host_.personal = false;
    asks_.closeModal(QDialog::Rejected);
    commands_->designReport();
    EXPECT_EQ(asks_.modalWindows(),
              QStringList({"KelmoScheduler Print Designer (My Resource) ",
                           "KelmoScheduler Print Designer (Group Resources) "}));
    // Closing the designer generates no report, so no settings file appears.
    EXPECT_FALSE(QFile::exists(PrintCommands::kPrintPropertiesFile));
}

TEST(MainWindowPrintingTest, TheRibbonPrintsThePageShownAndTheSettingsFollowTheWindow) {
    ProgramFolder folder;
    IsolatedForm form;
    form.loaded();
    for (const char* button :
         {"BarLargeButton8", "BarLargeButton6", "BarLargeButton7", "BarButton1"})
        EXPECT_NE(form.ribbon().button(button), nullptr) << button;
    sample::AddSample(form.Storage, {kMonday + Time(9), kMonday + Time(10), "Own visit"});
    sample::AddSample(form.groupStorage(), {kMonday + Time(11), kMonday + Time(12), "Group visit"});
    selectDays(*form.Scheduler, {kMonday});
    selectDays(*form.groupScheduler(), {kMonday});

    DrivingAskService asks;
    const QString own = QDir(folder.path()).filePath("own.pdf");
    asks.drive(printInto(own));
    // The same button is clicked on both pages; the active page decides which link prints.
    form.ribbon().button("BarLargeButton6")->click();
    EXPECT_EQ(pdfPapers(own), QStringList({"A4"}));
    // value(0) gives an empty string when the PDF has no page, so the check fails instead of
    // reading past the end.
    EXPECT_TRUE(pdfPageTexts(own).value(0).contains("Own visit"));

    form.PageControl1->setActivePage(form.groupPage());
    const QString group = QDir(folder.path()).filePath("group.pdf");
    asks.drive(printInto(group));
    form.ribbon().button("BarLargeButton6")->click();
    EXPECT_EQ(pdfPapers(group), QStringList({"letter"}));
    EXPECT_TRUE(pdfPageTexts(group).value(0).contains("Group visit"));
    EXPECT_TRUE(QFile::exists("kelmoSprintV.ini"));

    // The next window restores the settings when it is loaded.
    form.printing().ComponentPrinter1Link2->settings.footer = 400;
    // The handler is called directly to store the changed footer without printing.
    form.ComponentPrinter1EndGenerateReport();
    IsolatedForm next;
    // The footer is also read before loaded(), to show that a new window starts with 200 and that
    // the 400 comes from the stored settings.
    EXPECT_EQ(next.printing().ComponentPrinter1Link2->settings.footer, 200);
    next.loaded();
    EXPECT_EQ(next.printing().ComponentPrinter1Link2->settings.footer, 400);
}

} // namespace
} // namespace kelmo::test
