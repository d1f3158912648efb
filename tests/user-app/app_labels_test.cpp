// The Labels window on the user program's main window: the label file it
// writes, imports and exports, and the label list it rebuilds.
#include "dialogs/form5_labels.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "platform/scheduler/control/event_labels.h"
#include "tests/user-app/isolated_form.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Both texts are compared whole with the message shown, so a change of wording in the program has
// to be repeated here.
const QString kDuplicate = "An label with that name already exists. Please try a different name.";
const QString kInvalid = "An invalid name/color was entered.";

std::vector<std::string> sectionsOf(const char* file) {
    return ProfileFile(file).readSections();
}

// Binary mode keeps the line ends as they are on disk, so two results are equal only when the file
// was not touched at all.
std::string bytesOf(const char* file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LabelsTest : public testing::Test {
protected:
    void SetUp() override { form_.loaded(); }
    // The label list is the program's one; the next test starts from the defaults.
    void TearDown() override { EventLabels().AssignDefaults(); }
    // Each call replaces the window with a fresh one that reads the label file again. A reference
    // from an earlier call is dead afterwards, so a test that opens twice must go on with the new
    // one.
    TForm5& open() {
        window_ = std::make_unique<TForm5>(form_.windowContext());
        window_->created();
        window_->show();
        return *window_;
    }
    void typeText(int row, const QString& text) {
        // Tells the window that an edit begins before the text changes, as happens when a user
        // types. The tests read the cell right after setText, so the trimming or emptying has to
        // be done by then.
        window_->tvResources2Editing();
        window_->Grid1->item(row, TForm5::kTextColumn)->setText(text);
    }
    // A double-click with the mouse, as the grid receives it.
    void doubleClick(int row, int column) {
        // The grid's cells are drawn on its viewport, and visualItemRect gives viewport
        // coordinates, so the events have to go there and not to the grid itself.
        QWidget* viewport = window_->Grid1->viewport();
        const QPointF at =
            window_->Grid1->visualItemRect(window_->Grid1->item(row, column)).center();
        // The double-click takes the place of the second press. The first press is needed too: an
        // item view takes a double-click on a cell that was not pressed before as a plain press.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The last two values are the button that caused the event and the buttons still held,
            // so a release names the left button but holds none.
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        }
    }
    const QTableWidgetItem& colorCell(int row) {
        return *window_->Grid1->item(row, TForm5::kColorColumn);
    }

    // The window is declared last and so is destroyed first, while the form whose context it was
    // given still exists.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
    std::unique_ptr<TForm5> window_;
};

TEST_F(LabelsTest, WithoutALabelFileTheDefaultsAreShownAndSavedInTheirOrder) {
    TForm5& window = open();
    ASSERT_EQ(window.Grid1->rowCount(), 11);
    EXPECT_EQ(window.rows().front().text, "None");
    EXPECT_EQ(window.rows().front().color, "clWindow");
    EXPECT_EQ(window.footer->text(), "11 labels");
    EXPECT_FALSE(window.btnSave2->isEnabled());

    // A click on a disabled button does nothing, so the next step saves only because filling in
    // the defaults has enabled Save.
    window.DefaultButtonClick();
    window.btnSave2->click();
    EXPECT_FALSE(window.isVisible());
    std::vector<std::string> expected;
    for (const LabelRow& row : TForm5::defaultLabels())
        expected.push_back(row.text);
    // The sections come back in file order, so this checks the order of the labels as well as
    // their names.
    EXPECT_EQ(sectionsOf("labels.ini"), expected);
    EXPECT_EQ(ProfileFile("labels.ini").readString("None", "Color", ""), "clWindow");
    EXPECT_EQ(ProfileFile("labels.ini").readString("Phone Call", "Color", ""), "7661308");
    // Saving also rebuilds the program's own list, where the colour is a number and no longer the
    // text of the file.
    ASSERT_EQ(EventLabels().Count(), 11);
    EXPECT_EQ(EventLabels().Item(1).Caption, "Important");
    EXPECT_EQ(EventLabels().Item(1).Color, 8689404);
}

TEST_F(LabelsTest, ColoursShowAsSwatchesWithTheirNamesAndTheFileKeepsItsValues) {
    ProfileFile file("labels.ini");
    file.writeString("None", "Color", "clWindow");
    file.writeString("Important", "Color", "8689404");
    // The red part is the lowest byte: $0000FF is 255 and shows as Red. In the same way 8689404 is
    // 132 * 65536 + 150 * 256 + 252, the QColor(252, 150, 132) expected below.
    file.writeString("Signal", "Color", "$0000FF");
    file.writeString("Hand written", "Color", "no colour");
    TForm5& window = open();
    struct Case {
        const char* shown;
        bool swatch;
        QColor painted; // the swatch's colour
    } cases[] = {{"Window", true, QApplication::palette().color(QPalette::Base)},
                 {"Salmon", true, QColor(252, 150, 132)},
                 {"Red", true, QColor(255, 0, 0)},
                 {"no colour (not a colour)", false, {}}};
    ASSERT_EQ(window.Grid1->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(colorCell(row).text(), c.shown);
        EXPECT_FALSE(colorCell(row).flags() & Qt::ItemIsEditable) << "chosen, never typed";
        // The grid draws a colour in the decoration as a swatch of that colour.
        const QVariant swatch = colorCell(row).data(Qt::DecorationRole);
        // A cell without a swatch has no decoration value, and an empty QVariant does not convert
        // to a colour. The ASSERT keeps the comparison of colours from running on a wrong kind of
        // value.
        ASSERT_EQ(swatch.canConvert<QColor>(), c.swatch);
        if (c.swatch) {
            EXPECT_EQ(swatch.value<QColor>(), c.painted);
        }
    }
    // The default rows replace the four from the file before saving. A colour given by name is
    // still written as the name, and one given as a number as the number.
    window.DefaultButtonClick();
    window.btnSave2->click();
    EXPECT_EQ(ProfileFile("labels.ini").readString("None", "Color", ""), "clWindow");
    EXPECT_EQ(ProfileFile("labels.ini").readString("Important", "Color", ""), "8689404");
}

TEST_F(LabelsTest, ADoubleClickedColourOpensTheChooserAndAPickIsWrittenAsADecimalNumber) {
    TForm5& window = open();
    // The answer is set up before the double-click because the chooser is modal: the click does
    // not return until the chooser has been closed.
    asked_.closeModal(QDialog::Rejected);
    doubleClick(2, TForm5::kColorColumn);
    ASSERT_EQ(asked_.modalWindows(), QStringList{"Color of the label Business"});
    EXPECT_EQ(window.colorText(2), "14982788") << "a cancelled choice changes nothing";

    // The function runs on the open chooser before it is accepted, so it can check the starting
    // colour and then pick another.
    asked_.closeModal(QDialog::Accepted, [](QDialog& chooser) {
        auto& colors = dynamic_cast<QColorDialog&>(chooser);
        // This is the stored 14982788 taken apart: 228 * 65536 + 158 * 256 + 132, with red in the
        // lowest byte.
        EXPECT_EQ(colors.currentColor(), QColor(132, 158, 228)) << "it opens on the colour";
        EXPECT_EQ(QColorDialog::customColor(0), QColor(252, 150, 132)) << "Important's";
        colors.setCurrentColor(Qt::red);
    });
    doubleClick(2, TForm5::kColorColumn);
    // Pure red fills only the lowest byte, which gives 255; the cell shows the name while the row
    // keeps the number.
    EXPECT_EQ(window.colorText(2), "255");
    EXPECT_EQ(colorCell(2).text(), "Red");
    doubleClick(2, TForm5::kTextColumn);
    // Two is the count from the cancelled and the accepted choice, so the double-click on the text
    // has added no window.
    EXPECT_EQ(asked_.modalWindows().size(), 2) << "the text is edited in place";
    EXPECT_TRUE(window.btnSave2->isEnabled());
    window.btnSave2->click();
    EXPECT_EQ(ProfileFile("labels.ini").readString("Business", "Color", ""), "255");
    EXPECT_EQ(EventLabels().Item(2).Color, 255);
}

TEST_F(LabelsTest, ADuplicateTextIsEmptiedAlsoWhenItDiffersOnlyInCase) {
    TForm5& window = open();
    for (const QString typed : {"  Birthday  ", "birthday"}) {
        // A service of its own for each round makes the count of messages start at zero.
        ScriptedAskService asked;
        window.insertRow();
        const int row = window.Grid1->rowCount() - 1;
        typeText(row, typed);
        EXPECT_EQ(window.Grid1->item(row, TForm5::kTextColumn)->text(), "");
        ASSERT_EQ(asked.messages().size(), 1);
        EXPECT_EQ(asked.messages().first().text, kDuplicate);
        // Without this the emptied row would stay, and the second round would not start from the
        // same labels as the first.
        window.Grid1->removeRow(row);
    }
    window.insertRow();
    typeText(window.Grid1->rowCount() - 1, "  Meeting  ");
    EXPECT_EQ(window.rows().back().text, "Meeting") << "trimmed";
}

TEST_F(LabelsTest, ARowThatCannotBeWrittenLeavesTheFileWhole) {
    // The file needs content beforehand, so that a save that stops halfway would show as a
    // difference in its bytes.
    ProfileFile("labels.ini").writeString("Old", "Color", "255");
    const std::string before = bytesOf("labels.ini");
    struct Case {
        const char* text;
        // The cases are a missing colour, a missing text, a text whose bracket would end the
        // section name early in [A]B], and a text that is no colour.
        const char* color;
    } cases[] = {{"Lunch", ""}, {"", "255"}, {"A]B", "255"}, {"Lunch", "no colour"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.color);
        ScriptedAskService asked;
        TForm5& window = open();
        window.insertRow();
        const int row = window.Grid1->rowCount() - 1;
        typeText(row, c.text);
        // Sets the colour directly, because the chooser could only deliver a valid one.
        window.setColorText(row, c.color);
        window.btnSave2->click();
        ASSERT_EQ(asked.messages().size(), 1);
        EXPECT_EQ(asked.messages().first().text, kInvalid);
        EXPECT_EQ(window.Grid1->currentRow(), row) << "the row is focused";
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(bytesOf("labels.ini"), before);
    }
}

TEST_F(LabelsTest, AReadOnlyLabelFileKeepsItsBytes) {
    ProfileFile("labels.ini").writeString("Old", "Color", "255");
    const std::string before = bytesOf("labels.ini");
    // This replaces all permission bits, so nothing but reading by the owner is left.
    std::filesystem::permissions("labels.ini", std::filesystem::perms::owner_read);
    TForm5& window = open();
    window.DefaultButtonClick();
    window.btnSave2->click();
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages().first().icon, AskIcon::Error);
    // The window stays open after the failed save, so the rows the user has entered are not lost.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(bytesOf("labels.ini"), before);
}

TEST_F(LabelsTest, ExportWritesTheChosenFileAndImportReadsIt) {
    ProfileFile("labels.ini").writeString("Old", "Color", "255");
    const std::string before = bytesOf("labels.ini");
    TForm5& window = open();
    ASSERT_EQ(window.Grid1->rowCount(), 1);
    window.DefaultButtonClick();
    asked_.chooseFile(folder_.path() + "/office.lf");
    window.BtnExportClick();
    EXPECT_TRUE(window.isVisible());
    // Export writes the rows of the window to the chosen file only; the program's own label file
    // still holds the single label "Old".
    EXPECT_EQ(bytesOf("labels.ini"), before);
    EXPECT_EQ(sectionsOf("office.lf").size(), 11u);
    EXPECT_EQ(EventLabels().Count(), 11) << "shown until the program restarts";

    // No file name stands for a cancelled file dialog.
    asked_.chooseFile(std::nullopt);
    window.BtnImportClick();
    EXPECT_EQ(window.Grid1->rowCount(), 11) << "a cancelled dialog changes nothing";
    // The new window starts from labels.ini with its one label, so the eleven rows below can come
    // only from the import. The earlier window no longer exists from here on.
    TForm5& again = open();
    asked_.chooseFile(folder_.path() + "/office.lf");
    again.BtnImportClick();
    EXPECT_EQ(again.rows().size(), 11u);
    EXPECT_EQ(again.rows().front().color, "clWindow");
}

// Ten thousand labels, a second section whose name differs only in case
// from the first, and colours as names and numbers: the start reads every
// label in file order, the window shows them all, Save writes them back as
// they were, and the next start reads the same.
TEST(LabelFileOfTenThousand, LoadsWholeAtStartInTheWindowAndAfterSave) {
    ProgramFolder folder;
    ScriptedAskService asked;
    // A destructor restores the defaults even when an ASSERT ends the test early, so the tests
    // that follow do not start with ten thousand labels.
    struct DefaultLabelsAfterwards {
        ~DefaultLabelsAfterwards() { EventLabels().AssignDefaults(); }
    } restore;
    constexpr int kLabels = 10000;
    const auto text = [](int i) { return "Customer " + std::to_string(i) + " & Sons"; };
    // Labels 0, 10, 20 and so on get the name clRed, the others their own number: label 7 has the
    // colour "7".
    const auto color = [](int i) { return i % 10 == 0 ? std::string("clRed") : std::to_string(i); };
    std::string file;
    for (int i = 0; i < kLabels; ++i)
        file.append("[").append(text(i)).append("]\r\nColor=").append(color(i)).append("\r\n");
    // Differs from label 1 only in case. It must add no label and leave label 1 its colour 1, not
    // 99, which is why the count stays at ten thousand.
    file += "[CUSTOMER 1 & SONS]\r\nColor=99\r\n";
    // The unnamed stream is closed at the end of the statement, so the whole file is on disk
    // before the form reads it.
    std::ofstream("labels.ini", std::ios::binary) << file;

    const auto expectLabels = [&] {
        const TSchedulerEventLabels& labels = EventLabels();
        ASSERT_EQ(labels.Count(), kLabels);
        for (int i = 0; i < kLabels; ++i) {
            ASSERT_EQ(labels.Item(i).Caption.toStdString(), text(i)) << i;
            ASSERT_EQ(labels.Item(i).Color, i % 10 == 0 ? 0x0000FF : i) << i;
        }
        // Red is 255, shared by each tenth label and by label 255, whose own number it is; the
        // search has to return the first, label 0. The colour 9999 belongs to one label alone.
        EXPECT_EQ(labels.IndexOfColor(0x0000FF), 0) << "the first of equal colours";
        EXPECT_EQ(labels.IndexOfColor(9999), 9999);
    };
    {
        IsolatedForm form;
        form.loaded();
        expectLabels();
        TForm5 window(form.windowContext());
        window.created();
        const std::vector<LabelRow> rows = window.rows();
        ASSERT_EQ(rows.size(), std::size_t(kLabels));
        for (int i = 0; i < kLabels; ++i) {
            ASSERT_EQ(rows[i].text, text(i)) << i;
            ASSERT_EQ(rows[i].color, color(i)) << i;
        }
        EXPECT_EQ(window.footer->text(), "10000 labels");
        EXPECT_TRUE(window.findChildren<QComboBox*>().isEmpty()) << "no widget per label";
        // Clears the labels read at the start, so the check after saving passes only if Save has
        // rebuilt the list. The same reset before the second start shows that its labels come from
        // the file.
        EventLabels().AssignDefaults();
        window.btnSave2Click();
        EXPECT_TRUE(asked.messages().isEmpty());
        expectLabels();
    }
    EventLabels().AssignDefaults();
    IsolatedForm again;
    again.loaded();
    expectLabels();
}

} // namespace
