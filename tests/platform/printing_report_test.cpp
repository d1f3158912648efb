// The daily report and the component printer: pages of the chosen days in a
// PDF file read back with poppler, the page setup and its limits, the link's
// settings in a property store, and the print, preview and settings dialogs
// driven as the user fills them.
#include "platform/printing/component_printer.h"
#include "platform/printing/daily_report.h"
#include "platform/printing/report_settings_dialog.h"
#include "platform/printing/scheduler_report_link.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/widgets/property_store.h"
#include "tests/support/driving_ask_service.h"
#include "tests/support/pdf_pages.h"
#include "tests/support/scheduler_sample.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace kelmo::test {
namespace {

using sample::Day;
using sample::Time;

// A whole day number. The tests add whole days to it for later weekdays and fractions of a day for
// times.
const int kMonday = static_cast<int>(Day(2024, 5, 13));

// The sample week of Anna and Boris.
class ReportFixture : public ::testing::Test {
protected:
    // source() lists the same two resources by hand, so one added here must be added there too
    // before it is part of the report's source.
    ReportFixture() {
        sample::AddResource(storage_, "Anna");
        sample::AddResource(storage_, "Boris");
        sample::FillSampleWeek(storage_);
    }

    // The source points at storage_ instead of copying it, so it must not outlive the fixture. The
    // days go in as given, unsorted or repeated.
    DailyReportSource source(std::vector<int> days) {
        return {&storage_,
                {{Variant(std::string("Anna")), "Anna"}, {Variant(std::string("Boris")), "Boris"}},
                std::move(days)};
    }

    // The report printed into a PDF file; the file's name.
    QString printToPdf(const DailyReport& report, const ReportSettings& settings) {
        // The counter gives each print in a test its own file, report1.pdf, then report2.pdf, so
        // an earlier result is not overwritten.
        const QString file = folder_.filePath(QString("report%1.pdf").arg(++files_));
        // The printer is local, so it is destroyed before the caller gets the name and reads the
        // file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(file);
        // With a full page the origin is the corner of the paper, so the printer's own margins do
        // not shift the report's layout.
        printer.setFullPage(true);
        // The same settings gave the report its paper size in points; another size here would not
        // match the layout.
        printer.setPageSize(settings.pageSize());
        // Pages count from 0 and the last one is included, so three pages print as 0 to 2.
        printReportPages(printer, report, 0, report.pageCount() - 1);
        return file;
    }

    // Lays out and prints with the same settings, then reads the file back as one text per page.
    QStringList pagesOf(const std::vector<int>& days, const ReportSettings& settings = {}) {
        const DailyReport report(source(days), settings, settings.paperPoints());
        return pdfPageTexts(printToPdf(report, settings));
    }

    sample::SampleStorage storage_;
    QTemporaryDir folder_;
    int files_ = 0;
};

// The page index starts at 0, while the printed footer counts from 1: index 0 carries "Page 1 of
// 3".
struct PageCase {
    int page;
    QStringList shown;
    QStringList notShown;
};

TEST_F(ReportFixture, EachDayHasAPageWithItsOwnEventsAndTheResourcesSideBySide) {
    const QString file = [&] {
        const ReportSettings settings;
        // The days come out of order and Monday comes twice. Three pages in calendar order show
        // that the report sorts the days and drops the repeat.
        const DailyReport report(source({kMonday + 2, kMonday, kMonday + 1, kMonday}), settings,
                                 settings.paperPoints());
        EXPECT_EQ(report.pageCount(), 3);
        return printToPdf(report, settings);
    }();
    EXPECT_EQ(pdfPapers(file), QStringList({"A4", "A4", "A4"}));
    const QStringList pages = pdfPageTexts(file);
    // Stops the test here on a wrong count, since the cases below index into the list.
    ASSERT_EQ(pages.size(), 3);
    const PageCase cases[] = {
        {0,
         {"Monday, May 13, 2024", "Anna", "Boris", "Budget review", "Call with supplier",
          "Quarter closing", "Stand-up", "Page 1 of 3"},
         {"Dentist", "Trade fair in Hanover", "Lunch with the team"}},
        {1,
         {"Tuesday, May 14, 2024", "Dentist", "Workshop: new invoicing", "Team meeting",
          "Stand-up"},
         {"Budget review", "Quarter closing"}},
        // A two-day all-day event begins here; a series shared by nobody
        // shows for both resources.
        {2,
         {"Wednesday, May 15, 2024", "Trade fair in Hanover", "Supplier meeting",
          "Lunch with the team", "Page 3 of 3"},
         {"Dentist"}},
    };
    for (const PageCase& c : cases) {
        for (const QString& text : c.shown)
            EXPECT_TRUE(pages[c.page].contains(text)) << c.page << ": " << text.toStdString();
        for (const QString& text : c.notShown)
            EXPECT_FALSE(pages[c.page].contains(text)) << c.page << ": " << text.toStdString();
    }
    // contains() cannot tell one column from two, so this counts: none on Monday, and two on
    // Wednesday, one for Anna and one for Boris.
    EXPECT_EQ(pages[0].count("Lunch with the team"), 0);
    EXPECT_EQ(pages[2].count("Lunch with the team"), 2);
}

TEST_F(ReportFixture, ASeriesPrintsItsExceptionsAsTheyAre) {
    // Tuesday's stand-up is deleted, Wednesday's moved to another caption.
    SchedulerEventCache cache;
    cache.setStorage(&storage_);
    // Moves the cache to the given day and takes its first event with this caption, or null if
    // there is none. Tuesday is finished with before Wednesday is looked up, because each lookup
    // changes the cache's range.
    const auto standUp = [&](int day) {
        cache.setRange(day, day + 1);
        for (const DisplayEvent& e : cache.events()) {
            if (e.caption == "Stand-up")
                return e.event;
        }
        // The cast gives both returns of the lambda the same type; a bare nullptr would make the
        // deduced types differ and not compile.
        return static_cast<TSchedulerControlEvent*>(nullptr);
    };
    TSchedulerControlEvent* tuesday = standUp(kMonday + 1);
    ASSERT_NE(tuesday, nullptr);
    cache.remove(tuesday, false);
    TSchedulerControlEvent* wednesday = standUp(kMonday + 2);
    ASSERT_NE(wednesday, nullptr);
    wednesday->SetCaption("Stand-up in the hall");
    cache.post(wednesday);

    // Monday and Thursday stand on either side of the two exceptions to show that the rest of the
    // series is unchanged.
    const QStringList pages = pagesOf({kMonday, kMonday + 1, kMonday + 2, kMonday + 3});
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains("Stand-up"));
    EXPECT_FALSE(pages[1].contains("Stand-up"));
    EXPECT_TRUE(pages[2].contains("Stand-up in the hall"));
    EXPECT_TRUE(pages[3].contains("Stand-up"));
    // The check above would also pass for "Stand-up in the hall", so this one proves that the new
    // caption stayed on Wednesday.
    EXPECT_FALSE(pages[3].contains("in the hall"));
}

TEST_F(ReportFixture, ThePrintRangeChoosesTheHours) {
    ReportSettings settings;
    settings.printRangeStart = QTime(8, 0);
    settings.printRangeFinish = QTime(12, 0);
    const QStringList pages = pagesOf({kMonday}, settings);
    ASSERT_EQ(pages.size(), 1);
    for (const char* shown : {"Plan the week", "Budget review", "Stand-up", "Quarter closing"})
        EXPECT_TRUE(pages[0].contains(shown)) << shown;
    for (const char* notShown : {"Interview: junior accountant", "Customer visit"})
        EXPECT_FALSE(pages[0].contains(notShown)) << notShown;
    // The range ends at 12:00, so the last hour row starts at 11:00. Neither 12:00 nor the hour
    // before the start gets a label.
    EXPECT_TRUE(pages[0].contains(formatTime(Time(11))));
    EXPECT_FALSE(pages[0].contains(formatTime(Time(12))));
    EXPECT_FALSE(pages[0].contains(formatTime(Time(7))));
}

TEST_F(ReportFixture, EventTextsPrintAsPlainTextAndCrowdedDaysSayHowManyMore) {
    // Both texts must come out letter for letter; read as rich text, their tags would be missing
    // from the page.
    sample::AddSample(storage_, {kMonday + 5 + Time(9), kMonday + 5 + Time(10),
                                 "<b>Bold</b> & <i>x</i>", "Anna", 1, 2, false, "<a href=x>"});
    // Sixty events over the same whole day for one resource are more than its column can list,
    // which forces the line that counts the rest.
    for (int i = 0; i < 60; ++i)
        sample::AddSample(storage_, {kMonday + 5.0, kMonday + 6.0, "Away", "Boris", 4, 3, true});
    const QStringList pages = pagesOf({kMonday + 5});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("<b>Bold</b> & <i>x</i>"));
    EXPECT_TRUE(pages[0].contains("<a href=x>"));
    // The number itself is left open, since it depends on how many events fit.
    EXPECT_TRUE(pages[0].contains(QRegularExpression(R"(\d+ more)")));
}

TEST_F(ReportFixture, AReportNeedsADayAndRoomOnThePaper) {
    struct Case {
        const char* what;
        std::function<void(ReportSettings&)> change;
        bool made;
    };
    // The refused margins need not exceed the paper. On the default 8300 x 11700, two of 4000
    // leave 300 of the width and two of 5500 leave 700 of the height, and both are still too
    // little room. Having no margins at all is allowed.
    const Case cases[] = {
        {"the links' settings", [](ReportSettings&) {}, true},
        {"no margins",
         [](ReportSettings& s) { s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 0; },
         true},
        {"margins wider than the paper",
         [](ReportSettings& s) { s.marginLeft = s.marginRight = 4000; }, false},
        {"margins taller than the paper",
         [](ReportSettings& s) { s.marginTop = s.marginBottom = 5500; }, false},
        {"a negative margin", [](ReportSettings& s) { s.marginLeft = -100; }, false},
        {"a negative footer", [](ReportSettings& s) { s.footer = -1; }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from default settings, so one change does not carry over into the next.
        ReportSettings settings;
        c.change(settings);
        if (c.made)
            EXPECT_NO_THROW(DailyReport(source({kMonday}), settings, settings.paperPoints()))
                << c.what;
        else
            EXPECT_THROW(DailyReport(source({kMonday}), settings, settings.paperPoints()),
                         ReportError)
                << c.what;
    }
    const ReportSettings settings;
    // The default settings leave enough room, so here the empty list of days alone causes the
    // error.
    EXPECT_THROW(DailyReport(source({}), settings, settings.paperPoints()), ReportError);
}

TEST(ReportSettingsTest, PaperAndHours) {
    struct Paper {
        int width;
        int height;
        QPageSize::PageSizeId id;
    };
    // Sizes are in thousandths of an inch. A4 is 210 x 297 mm, about 8.27 x 11.69 inches, so 8300
    // x 11700 has to be recognized despite the rounding. The 8000 square matches no named size and
    // stays custom.
    for (const Paper& p : {Paper{8300, 11700, QPageSize::A4}, Paper{8500, 11000, QPageSize::Letter},
                           Paper{8000, 8000, QPageSize::Custom}}) {
        ReportSettings settings;
        settings.paperWidth = p.width;
        settings.paperHeight = p.height;
        EXPECT_EQ(settings.pageSize().id(), p.id) << p.width << "x" << p.height;
    }
    struct Hours {
        QTime start;
        QTime finish;
        int first;
        int end;
    };
    // The first hour rounds down and the end hour rounds up and is not itself printed: 8:30 to
    // 17:30 gives 8 to 18, and 23:59 gives 24. A finish before the start still leaves one hour, 17
    // to 18, so the range is not empty.
    for (const Hours& h :
         {Hours{QTime(0, 0, 1), QTime(23, 59), 0, 24}, Hours{QTime(8, 0), QTime(17, 0), 8, 17},
          Hours{QTime(8, 30), QTime(17, 30), 8, 18}, Hours{QTime(17, 0), QTime(8, 0), 17, 18}}) {
        ReportSettings settings;
        settings.printRangeStart = h.start;
        settings.printRangeFinish = h.finish;
        EXPECT_EQ(settings.firstHour(), h.first) << h.start.toString().toStdString();
        EXPECT_EQ(settings.endHour(), h.end) << h.finish.toString().toStdString();
    }
}

TEST(ReportLinkTest, APropertyStoreKeepsTheSettingsAndIgnoresWhatDoesNotRead) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("kelmoSprintV.ini");
    {
        // The inner block ends the first link and store before the restore, so the values checked
        // later can come only from the file.
        SchedulerReportLink link("ComponentPrinter1Link1", nullptr, "Designer", {});
        link.settings.title = "Week of May 13";
        link.settings.paperWidth = 8500;
        link.settings.paperHeight = 11000;
        // Differs from the designed margin of 500, so a property that was not restored would show.
        link.settings.marginLeft = 750;
        link.settings.footer = 300;
        link.settings.printRangeStart = QTime(7, 0);
        link.settings.printRangeFinish = QTime(19, 30);
        PropertyStore store(file);
        // The names choose which properties are kept, and reportTitle stands for settings.title.
        // The restoring store below has to list the same names.
        store.add(&link, {"reportTitle", "paperWidth", "paperHeight", "marginLeft", "footer",
                          "printRangeStart", "printRangeFinish"});
        store.store();
    }
    // Has the same name as the saved link, because the name is the section under which the file
    // keeps the values.
    SchedulerReportLink restored("ComponentPrinter1Link1", nullptr, "Designer", {});
    PropertyStore store(file);
    store.add(&restored, {"reportTitle", "paperWidth", "paperHeight", "marginLeft", "footer",
                          "printRangeStart", "printRangeFinish"});
    store.restore();
    EXPECT_EQ(restored.settings.title, "Week of May 13");
    EXPECT_EQ(restored.settings.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(restored.settings.marginLeft, 750);
    EXPECT_EQ(restored.settings.footer, 300);
    EXPECT_EQ(restored.settings.printRangeStart, QTime(7, 0));
    EXPECT_EQ(restored.settings.printRangeFinish, QTime(19, 30));

    // Values that do not read leave the designed ones.
    QFile ini(file);
    // Truncating removes the values saved above, so only the two unreadable ones are left.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[ComponentPrinter1Link1]\r\nmarginLeft=wide\r\nprintRangeStart=25:99:00\r\n");
    // Closing writes out the buffered text before the next store reads the file.
    ini.close();
    SchedulerReportLink designed("ComponentPrinter1Link1", nullptr, "Designer", {});
    PropertyStore again(file);
    again.add(&designed, {"marginLeft", "printRangeStart"});
    again.restore();
    // "wide" is no number and 25:99:00 is no time, so the margin stays 500 and the start stays one
    // second past midnight, instead of becoming 0 or an invalid time.
    EXPECT_EQ(designed.settings.marginLeft, 500);
    EXPECT_EQ(designed.settings.printRangeStart, QTime(0, 0, 1));
}

TEST(ReportSettingsDialogTest, ShowsInchesKeepsTheExactPaperAndRefusesMarginsWithoutRoom) {
    ReportSettings settings; // A4 as 8300 x 11700
    ReportSettingsDialog setup("Page Setup", ReportSettingsDialog::Scope::PageSetup, settings);
    // Fields are found by object name. The page setup scope creates neither the title nor the
    // hours, so these lookups give null; the design scope below has them.
    EXPECT_EQ(setup.findChild<QLineEdit*>("Title"), nullptr);
    EXPECT_EQ(setup.findChild<QTimeEdit*>("PrintRangeStart"), nullptr);
    EXPECT_DOUBLE_EQ(setup.findChild<QDoubleSpinBox*>("MarginTop")->value(), 0.5);
    // The paper list offers A4 by name, but while the user leaves the choice alone the dialog
    // returns the exact numbers it was given.
    EXPECT_EQ(setup.settings().paperWidth, 8300);
    EXPECT_EQ(setup.settings().paperHeight, 11700);

    auto* paper = setup.findChild<QComboBox*>("Paper");
    paper->setCurrentIndex(paper->findText(QPageSize::name(QPageSize::Letter)));
    setup.findChild<QDoubleSpinBox*>("Header")->setValue(0.25);
    EXPECT_EQ(setup.settings().paperWidth, 8500);
    EXPECT_EQ(setup.settings().paperHeight, 11000);
    EXPECT_EQ(setup.settings().header, 250);

    // Has to exist before accept(), so that the warning lands in its messages.
    ScriptedAskService asks;
    // Two margins of 4.5 inches need 9 inches, more than the 8.5 inch width of the Letter paper
    // chosen above.
    setup.findChild<QDoubleSpinBox*>("MarginLeft")->setValue(4.5);
    setup.findChild<QDoubleSpinBox*>("MarginRight")->setValue(4.5);
    setup.accept();
    EXPECT_NE(setup.result(), QDialog::Accepted);
    ASSERT_EQ(asks.messages().size(), 1);
    EXPECT_EQ(asks.messages()[0].caption, "Page Setup");
    EXPECT_EQ(asks.messages()[0].icon, AskIcon::Warning);
    // The refused dialog keeps its state, so correcting the margins is enough for the next
    // accept() to succeed.
    setup.findChild<QDoubleSpinBox*>("MarginRight")->setValue(0.5);
    setup.findChild<QDoubleSpinBox*>("MarginLeft")->setValue(0.5);
    setup.accept();
    EXPECT_EQ(setup.result(), QDialog::Accepted);

    // The page setup returned its edits through settings() only, so this dialog starts from the
    // untouched defaults.
    ReportSettingsDialog design("Designer", ReportSettingsDialog::Scope::Design, settings);
    design.findChild<QLineEdit*>("Title")->setText("Office week");
    design.findChild<QTimeEdit*>("PrintRangeStart")->setTime(QTime(8, 0));
    design.findChild<QTimeEdit*>("PrintRangeFinish")->setTime(QTime(18, 0));
    EXPECT_EQ(design.settings().title, "Office week");
    EXPECT_EQ(design.settings().firstHour(), 8);
    EXPECT_EQ(design.settings().endHour(), 18);
}

// A component printer with a link on a scheduler that shows three days of the sample week.
class PrinterFixture : public ReportFixture {
protected:
    PrinterFixture() : link_("ComponentPrinter1Link1", &scheduler_, "Report designer", {}) {
        scheduler_.SetStorage(&storage_);
        scheduler_.DateNavigator()->setSelection({kMonday, kMonday + 1, kMonday + 2});
        // Emitted by hand after the selection is set, so that listeners of the navigator learn of
        // the three days.
        emit scheduler_.DateNavigator()->selectionChanged();
        printer_.SetCurrentLink(&link_);
        QObject::connect(&printer_, &ComponentPrinter::endGenerateReport,
                         [this](SchedulerReportLink* link) {
                             EXPECT_EQ(link, &link_);
                             ++reports_;
                         });
    }

    // The print dialog as the user fills it for a file.
    std::function<int(QDialog&)> printToFile(const QString& file, int from = 0, int to = 0) {
        // Captures by value, because the handler runs only when the dialog opens, after this
        // method has returned. A from of 0 leaves the dialog's range alone; otherwise from and to
        // count pages from 1. The cast is unchecked, so use it only for a print dialog.
        return [file, from, to](QDialog& dialog) {
            QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
            printer->setOutputFileName(file);
            if (from) {
                printer->setPrintRange(QPrinter::PageRange);
                printer->setFromTo(from, to);
            }
            return int(QDialog::Accepted);
        };
    }

    // The order matters: the link points at the scheduler and the printer at the link, and members
    // are destroyed in reverse, so each goes before what it points at.
    TScheduler scheduler_;
    SchedulerReportLink link_;
    ComponentPrinter printer_{"ComponentPrinter1", "Preview of the report", nullptr};
    DrivingAskService asks_;
    int reports_ = 0; // reports made
};

TEST_F(PrinterFixture, PrintsTheSelectedDaysOrThePagesChosenInThePrintDialog) {
    const QString all = folder_.filePath("all.pdf");
    // The handler has to be set before Print(), which opens the dialog and returns only when it is
    // done.
    asks_.drive(printToFile(all));
    EXPECT_TRUE(printer_.Print());
    EXPECT_EQ(reports_, 1);
    const QStringList pages = pdfPageTexts(all);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].contains("Tuesday, May 14, 2024"));
    EXPECT_EQ(pdfPapers(all), QStringList({"A4", "A4", "A4"}));

    const QString second = folder_.filePath("second.pdf");
    asks_.drive(printToFile(second, 2, 2));
    EXPECT_TRUE(printer_.Print());
    const QStringList chosen = pdfPageTexts(second);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_TRUE(chosen[0].contains("Tuesday, May 14, 2024"));
    // The report is still made for all three days and only the chosen page is printed, so the
    // footer keeps its full count.
    EXPECT_TRUE(chosen[0].contains("Page 2 of 3"));
}

TEST_F(PrinterFixture, ACancelledPrintDialogPrintsNothingAndAPrinterThatCannotStartSaysSo) {
    asks_.closeModal(QDialog::Rejected);
    EXPECT_FALSE(printer_.Print());
    EXPECT_EQ(asks_.modalWindows(), QStringList({"Print"}));
    EXPECT_EQ(reports_, 0);

    // A file in a folder that does not exist cannot be started.
    asks_.drive(printToFile(folder_.filePath("missing/report.pdf")));
    EXPECT_THROW(printer_.Print(), PrintError);
    // The dialog was accepted this time, yet the signal did not come: it is not sent for a print
    // that fails to start.
    EXPECT_EQ(reports_, 0);
}

TEST_F(PrinterFixture, PreviewShowsAPagePerDayUnderItsCaption) {
    int pages = 0;
    asks_.drive([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Preview of the report");
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        // Has the pages painted now, because pageCount() counts only those the preview has already
        // produced.
        preview->updatePreview();
        pages = preview->pageCount();
        return int(QDialog::Accepted);
    });
    printer_.Preview();
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(reports_, 1);

    // Without room on the paper nothing is shown.
    link_.settings.marginTop = link_.settings.marginBottom = 6000;
    EXPECT_THROW(printer_.Preview(), ReportError);
    // The first preview went to the handler given to drive() and is not listed, so an entry here
    // would be a dialog opened by the refused call.
    EXPECT_EQ(asks_.modalWindows().size(), 0);
    EXPECT_EQ(reports_, 1);
}

TEST_F(PrinterFixture, PageSetupAndDesignChangeTheLinkOnlyWhenAccepted) {
    asks_.drive([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Page Setup");
        // The field is in inches, so 1 becomes 1000 in the settings once the dialog is accepted.
        dialog.findChild<QDoubleSpinBox*>("MarginLeft")->setValue(1);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(printer_.PageSetup());
    EXPECT_EQ(link_.settings.marginLeft, 500);
    asks_.drive([](QDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>("MarginLeft")->setValue(1);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(printer_.PageSetup());
    EXPECT_EQ(link_.settings.marginLeft, 1000);
    asks_.drive([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Report designer");
        dialog.findChild<QLineEdit*>("Title")->setText("Three days");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(printer_.DesignReport());
    EXPECT_EQ(link_.settings.title, "Three days");
    // Changing the settings makes no report, so the signal was not sent.
    EXPECT_EQ(reports_, 0);
}

} // namespace
} // namespace kelmo::test

namespace kelmo::test {
namespace {

// Pictures of the preview window and the settings dialogs for people to look
// at. Runs only when KELMO_SCREENSHOT_DIR names a folder (under Xvfb, for example).
TEST_F(PrinterFixture, Screenshots) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    // Only sets the handler for the next dialog, so each call must come right before the one that
    // opens the window.
    const auto shoot = [&](const QString& name, QSize size = {}) {
        // Copies the name and size, since shoot() has returned by the time the dialog opens. A
        // default QSize is invalid and leaves the dialog at its own size.
        asks_.drive([=](QDialog& dialog) {
            if (size.isValid())
                dialog.resize(size);
            dialog.show();
            // Lets the layout and painting finish before the picture is taken.
            QApplication::processEvents();
            dialog.grab().save(folder + '/' + name + ".png");
            return int(QDialog::Rejected);
        });
    };
    shoot("print_01_preview", QSize(900, 760));
    printer_.Preview();
    shoot("print_02_page_setup");
    printer_.PageSetup();
    shoot("print_03_designer");
    printer_.DesignReport();
}

} // namespace
} // namespace kelmo::test
