// The manager prints its one calendar through its one report link, whatever
// the page control says.
#include "shared-app/printing/print_commands.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/support/driving_ask_service.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/scheduler_sample.h"

#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace kelmo::test {
namespace {

// Takes the manager's print buttons through designer, printing, preview and page setup with one
// sample event and two selected days. Each answer to a dialog is set before the click that opens
// it, because the click returns only when the dialog is closed. The print dialog is answered by
// pointing its printer at a PDF file, whose pages are then read back.
TEST(ManagerPrintingTest, PrintsTheGroupCalendarOnA4ThroughItsOneLink) {
    ProgramFolder folder;
    IsolatedManager manager;
    manager.loadWithoutTimers();
    EXPECT_EQ(manager.printing().ComponentPrinter1Link2, nullptr);
    const int day = static_cast<int>(sample::Day(2024, 5, 13));
    sample::AddSample(manager.Storage,
                      {day + sample::Time(9), day + sample::Time(10), "Merged meeting"});
    // Two selected days give two pages; the meeting lies on the first day, so its caption must be
    // missing from the second page.
    manager.Scheduler->DateNavigator()->setSelection({day, day + 1});
    emit manager.Scheduler->DateNavigator()->selectionChanged();

    DrivingAskService asks;
    asks.closeModal(QDialog::Rejected);
    manager.ribbon().button("BarLargeButton8")->click();
    EXPECT_EQ(asks.modalWindows(), QStringList({"KelmoScheduler Print Designer"}));

    const QString file = QDir(folder.path()).filePath("group.pdf");
    asks.drive([&](QDialog& dialog) {
        static_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(file);
        return int(QDialog::Accepted);
    });
    manager.ribbon().button("BarLargeButton6")->click();
    EXPECT_EQ(pdfPapers(file), QStringList({"A4", "A4"}));
    const QStringList pages = pdfPageTexts(file);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Merged meeting"));
    EXPECT_FALSE(pages[1].contains("Merged meeting"));
    EXPECT_TRUE(QFile::exists("kelmoSprintV.ini"));

    asks.closeModal(QDialog::Accepted);
    manager.ribbon().button("BarLargeButton7")->click();
    asks.closeModal(QDialog::Rejected);
    manager.ribbon().button("BarButton1")->click();
    // Skips the designer already checked above. The print dialog answered through drive() leaves
    // no entry in this list.
    EXPECT_EQ(asks.modalWindows().mid(1),
              QStringList({"KelmoScheduler Print Preview", "Page Setup"}));
    EXPECT_EQ(asks.messages().size(), 0);
}

} // namespace
} // namespace kelmo::test
