/*
 * Drives the ribbon, its form and the smaller widgets by code and by simulated clicks, then checks
 * which signals came out and what state is left. Widgets are looked up by the object names they
 * were given when added. The form cases share a small window class whose state passes through an
 * ini file in a temporary folder: loaded() reads it before the creation handler runs, and
 * destroying the form writes it, so a second form must be built after the first is gone.
 */
#include "platform/app/scripted_ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/widgets/application_menu.h"
#include "platform/widgets/info_bar.h"
#include "platform/widgets/property_store.h"
#include "platform/widgets/ribbon_form.h"
#include "platform/widgets/text_tray_icon.h"
#include "platform/widgets/tree_list.h"
#include "platform/widgets/window_bounds.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

TEST(Ribbon, ButtonPressedByCodeRunsNoHandlerButAUserClickDoes) {
    Ribbon ribbon;
    RibbonButton* button =
        ribbon.addTab("Options")->addGroup("Startup")->addSmallButton("BarButton72", "Minimize");
    button->setToggle(true);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    // A checkable button emits clicked for click() but not for setChecked(), so the count stays at
    // 0 while the state does change.
    button->setChecked(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ribbon.button("BarButton72")->isChecked());
    button->click(); // as the user's click: the state changes first
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isChecked());
}

TEST(Ribbon, ValueSetByCodeRunsTheChangeHandler) {
    Ribbon ribbon;
    RibbonGroup* group = ribbon.addTab("Vertical Timeline")->addGroup("Time Scale");
    RibbonEditItem* track =
        group->addEditItem("BarEditItem1", "Time interval", RibbonEditItem::Kind::TrackBar);
    track->setRange(0, 5);
    int changes = 0;
    QObject::connect(track, &RibbonEditItem::changed, [&] { ++changes; });
    // Unlike a button's clicked, changed also answers to code. The value 4 lies within the range 0
    // to 5 and differs from the starting value, so it is reported once; setting 4 again is not.
    track->setValue(4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ribbon.editItem("BarEditItem1")->value().toInt(), 4);
    track->setValue(4);
    EXPECT_EQ(changes, 1) << "no change, no handler";
}

TEST(Ribbon, ButtonsOfOneGroupIndexAreExclusive) {
    Ribbon ribbon;
    RibbonGroup* views = ribbon.addTab("Home")->addGroup("Arrange");
    RibbonButton* day = views->addLargeButton("BarLargeButton18", "Day");
    RibbonButton* week = views->addLargeButton("BarLargeButton19", "Work Week");
    ribbon.setGroupIndex(day, 1);
    ribbon.setGroupIndex(week, 1);
    day->setChecked(true);
    // Both buttons carry index 1, so checking the second unchecks the first.
    week->setChecked(true);
    EXPECT_FALSE(day->isChecked());
}

// The menu's "Open..." is the ribbon's: clicked through it, and unavailable
// while the ribbon's is.
TEST(Ribbon, TheApplicationMenuRunsTheRibbonsCommandsAndReportsItsEntries) {
    Ribbon ribbon;
    RibbonButton* open = ribbon.addTab("Home")->addGroup("File")->addLargeButton(
        "BarLargeButton5", "Open...");
    ApplicationMenu* menu = ribbon.applicationMenu();
    EXPECT_EQ(ribbon.applicationMenu(), menu);
    menu->addCommand(open);
    int opened = 0;
    QObject::connect(open, &QAbstractButton::clicked, [&] { ++opened; });
    QList<int> entries;
    QObject::connect(menu, &ApplicationMenu::extraPaneItemClick, [&](int i) { entries << i; });
    menu->setExtraPaneItems({"/home/anna/b.kcf", "/home/anna/a.kcf"});

    // The menu holds a button of its own for the command, named after the ribbon's button with
    // "InMenu" added. Clicking it must make the ribbon's button emit clicked, since that is where
    // the handler is connected.
    RibbonButton* shown = menu->findChild<RibbonButton*>("BarLargeButton5InMenu");
    ASSERT_NE(shown, nullptr);
    shown->click();
    EXPECT_EQ(opened, 1);
    open->setEnabled(false);
    // The entry is looked at with the menu open, so it may take over the ribbon button's state as
    // late as the popup.
    menu->menu()->popup({0, 0});
    EXPECT_FALSE(shown->isEnabled());
    menu->menu()->close();

    menu->clickExtraPaneItem(1);
    // Entries count from 0, so with two paths the last index is 1; index 2 must emit nothing.
    menu->clickExtraPaneItem(2); // no such entry
    EXPECT_EQ(entries, QList<int>{1});
    EXPECT_EQ(menu->extraPaneItems(), (QStringList{"/home/anna/b.kcf", "/home/anna/a.kcf"}));
}

TEST(TreeList, RowsWithNamedAndHiddenColumns) {
    TreeList peers("TreeList1");
    peers.setBandCaption(" Online:");
    // The function picks an image by index: 1 for a row whose clnWhoIS is "Y", otherwise 0. That
    // column is added only further down, and cell() throws for an unknown name, so rows must wait
    // until the columns are complete.
    peers.addImageColumn("clnImage", {QIcon(), QIcon()},
                         [&](int row) { return peers.cell(row, "clnWhoIS") == "Y" ? 1 : 0; });
    peers.addColumn("clnHostName", "Name");
    peers.addColumn("clnIPAddress", "Address", false);
    peers.addColumn("clnWhoIS", "", false);
    const int row = peers.appendRow();
    peers.setCell(row, "clnHostName", "Reception");
    peers.setCell(row, "clnWhoIS", "Y");
    // Inserting at 0 moves the Reception row from 0 to 1, so the index kept in row no longer
    // points to it; removing row 0 moves it back.
    peers.insertRow(0);
    EXPECT_EQ(peers.rowCount(), 2);
    EXPECT_EQ(peers.cell(1, "clnHostName"), "Reception");
    EXPECT_TRUE(peers.view()->isColumnHidden(peers.column("clnIPAddress")));
    peers.removeRow(0);
    EXPECT_EQ(peers.cell(0, "clnWhoIS"), "Y");
    EXPECT_THROW(peers.cell(0, "clnNoSuch"), std::invalid_argument);
}

// A form with two stored properties, the toggle's checked state and the label's text. It notes
// what the creation handler saw and can refuse to close.
class Window : public RibbonForm {
public:
    explicit Window(const QString& store) : RibbonForm("Form1", store) {
        toggle = ribbon().addTab("Options")->addGroup("G")->addSmallButton("BarButton71", "x");
        toggle->setToggle(true);
        adapter =
            ribbon().tab("Options")->addGroup("LAN")->addLabel("AdapterLabel", "Adapter", "1");
        propertiesStore().add(toggle, {"checked"});
        propertiesStore().add(adapter, {"text"});
    }
    void FormCreate() override { stateAtCreate = toggle->isChecked(); }
    void FormClose(CloseAction& action) override {
        // Thrown before an action is chosen, so the close is given up as a whole.
        if (refuse)
            throw SilentAbort();
        action = CloseAction::Hide;
    }
    RibbonButton* toggle;
    QLabel* adapter;
    bool stateAtCreate = false;
    bool refuse = false;
};

TEST(PropertyStore, RestoredBeforeTheCreationHandlerAndStoredOnDestroy) {
    QTemporaryDir folder;
    const QString store = QDir(folder.path()).filePath("Usr2barV.ini");
    {
        // With no file yet, the toggle starts unchecked. The values set below are written when
        // this window goes out of scope at the end of the block.
        Window first(store);
        first.loaded();
        EXPECT_FALSE(first.stateAtCreate);
        first.toggle->setChecked(true);
        // The two bytes are one accented letter in UTF-8, so the text must survive the file's
        // encoding.
        first.adapter->setText(QString::fromUtf8("2 \xC3\xA9"));
        first.setGeometry(10, 20, 640, 480);
    }
    Window second(store);
    second.loaded();
    EXPECT_TRUE(second.stateAtCreate);
    EXPECT_EQ(second.adapter->text(), QString::fromUtf8("2 \xC3\xA9"));
    EXPECT_EQ(second.geometry(), QRect(10, 20, 640, 480));
}

TEST(PropertyStore, ValuesThatDoNotFitKeepTheDesignedState) {
    QTemporaryDir folder;
    const QString store = QDir(folder.path()).filePath("Usr2barV.ini");
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Neither value can be used: "maybe" is not a truth value, and a geometry needs four numbers,
    // not two. Each must fall back by itself, the toggle to unchecked and the window to its
    // first-start bounds.
    file.write("[BarButton71]\r\nchecked=maybe\r\n[Form1]\r\ngeometry=1,2\r\n");
    file.close();
    Window window(store);
    window.loaded();
    EXPECT_FALSE(window.toggle->isChecked());
    EXPECT_EQ(window.geometry(),
              firstBounds(RibbonForm::kPreferredSize, window.screen()->availableGeometry()))
        << "as at a first start";
}

TEST(RibbonForm, AbortInTheCloseHandlerKeepsTheWindowOpen) {
    QTemporaryDir folder;
    Window window(QDir(folder.path()).filePath("Usr2barV.ini"));
    bool closed = false;
    QObject::connect(&window, &RibbonForm::closed, [&] { closed = true; });
    window.show();
    window.refuse = true;
    // QWidget::close() gives false when the close event is refused, and the closed signal must
    // then stay away too.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(closed);
    window.refuse = false;
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(closed);
}

TEST(RibbonForm, TitleShowsDocumentNameAndCaption) {
    QTemporaryDir folder;
    Window window(QDir(folder.path()).filePath("Usr2barV.ini"));
    window.setCaption("KelmoUser v.6.3");
    EXPECT_EQ(window.windowTitle(), "KelmoUser v.6.3");
    // The document name goes before the caption, joined by " - "; without one the caption stands
    // alone.
    window.setDocumentName("Reception  C:/cal.kcf");
    EXPECT_EQ(window.windowTitle(), "Reception  C:/cal.kcf - KelmoUser v.6.3");
}

// A long text wraps inside a narrow page instead of widening it, and no
// button closes the bar: its owner empties the text when it no longer holds.
TEST(InfoBar, ShownWhileItHasATextWhichWrapsInANarrowPage) {
    QWidget page;
    auto* bar = new InfoBar(&page);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(bar);
    // The stretch takes the spare height of the page, so the bar's height follows its text and can
    // be compared between widths.
    layout->addStretch();
    // The page is not shown yet, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the bar itself is hidden.
    EXPECT_FALSE(bar->isVisibleTo(&page)) << "no text yet";

    bar->setText("The KelmoManager is offline: calendars are read-only until it is back.");
    EXPECT_TRUE(bar->isVisibleTo(&page));
    EXPECT_TRUE(bar->findChildren<QAbstractButton*>().isEmpty());
    page.resize(1200, 400);
    page.show();
    QCoreApplication::processEvents();
    const int oneLine = bar->height();
    page.resize(160, 400);
    // The new width reaches the bar through the layout, which needs the events processed before
    // the height is read.
    QCoreApplication::processEvents();
    EXPECT_LE(bar->width(), 160);
    EXPECT_GT(bar->height(), oneLine) << "wrapped onto more lines";

    bar->setText({});
    EXPECT_FALSE(bar->isVisibleTo(&page));
}

TEST(TextTrayIcon, TextIsDrawnIntoTheIcon) {
    // Only the drawn pixels are compared, at one size: a text must differ from no text, and one
    // number from another.
    const QImage empty = TextTrayIcon::iconWithText("").pixmap(32).toImage();
    const QImage seven = TextTrayIcon::iconWithText("7").pixmap(32).toImage();
    const QImage day23 = TextTrayIcon::iconWithText("23").pixmap(32).toImage();
    EXPECT_NE(empty, seven);
    EXPECT_NE(seven, day23);
}

} // namespace
