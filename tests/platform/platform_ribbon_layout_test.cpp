// How the ribbon's groups give way to a narrow tab: captions in two lines,
// then small buttons, then collapsed groups, the gentlest step first and the
// rightmost group first; and what a collapsed group still does.
#include "platform/widgets/ribbon.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

class RibbonGivingWay : public testing::Test {
protected:
    RibbonGivingWay() {
        RibbonGroup* print = tab_.addGroup("Print Options");
        print->addLargeButton("BarLargeButton8", "Print Designer");
        print->addLargeButton("BarLargeButton7", "Print Preview");
        RibbonGroup* file = tab_.addGroup("File");
        for (const char* caption : {"New", "Open...", "Save", "Save As..."})
            file->addLargeButton(caption, caption);
        RibbonGroup* links = tab_.addGroup("Links");
        links->addLargeButton("BarLargeButton16", "Kelmo on the Web");
        links->addLargeButton("BarLargeButton17", "Check for free updates");
        RibbonGroup* startup = tab_.addGroup("Startup");
        startup->addSmallButton("BarButton71", "Enable on Windows startup");
        startup->addSmallButton("BarButton72", "Minimize on startup");
        groups_ = {print, file, links, startup};
        tab_.resize(tab_.sizeHint());
        tab_.show();
    }

    void resizeTo(int width) { tab_.resize(width, tab_.sizeHint().height()); }
    // The button a collapsed group shows in place of its items.
    static RibbonButton* collapsedButton(RibbonGroup* group) {
        for (RibbonButton* button : group->findChildren<RibbonButton*>()) {
            if (button->isVisibleTo(group))
                return button;
        }
        return nullptr;
    }

    RibbonTab tab_;
    std::vector<RibbonGroup*> groups_;
};

// Narrowed a pixel at a time, the groups take one step after another: every
// group's captions go to two lines before any group's buttons go small, and
// those before any group collapses; among equal steps the rightmost group
// goes first. Each step makes its group narrower, and the groups stay within
// the tab as long as any can give way.
TEST_F(RibbonGivingWay, TheGentlestStepFirstAndTheRightmostGroupFirst) {
    for (RibbonGroup* group : groups_)
        EXPECT_EQ(group->fit(), RibbonFit::Full);
    struct Step {
        std::size_t group;
        RibbonFit fit;
    };
    std::vector<Step> steps;
    std::vector<RibbonFit> fits(groups_.size(), RibbonFit::Full);
    for (int width = tab_.width(); width > 0; --width) {
        resizeTo(width);
        bool canGiveWay = false;
        for (std::size_t index = 0; index < groups_.size(); ++index) {
            RibbonGroup* group = groups_[index];
            if (group->fit() != fits[index]) {
                EXPECT_LT(group->widthFor(group->fit()), group->widthFor(fits[index]));
                steps.push_back({index, group->fit()});
                fits[index] = group->fit();
            }
            for (RibbonFit narrower = group->fit(); narrower != RibbonFit::Collapsed;) {
                narrower = RibbonFit(int(narrower) + 1);
                canGiveWay |= group->widthFor(narrower) < group->widthFor(group->fit());
            }
        }
        if (canGiveWay) {
            EXPECT_LE(groups_.back()->geometry().right(), tab_.rect().right()) << width;
        }
    }
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LE(steps[i - 1].fit, steps[i].fit) << "step " << i;
        if (steps[i - 1].fit == steps[i].fit) {
            EXPECT_GT(steps[i - 1].group, steps[i].group) << "step " << i;
        }
    }
    for (const RibbonFit fit :
         {RibbonFit::TwoLineCaptions, RibbonFit::SmallButtons, RibbonFit::Collapsed}) {
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [fit](const Step& step) {
            return step.fit == fit;
        })) << int(fit);
    }
    EXPECT_EQ(steps.front().group, 2u) << "the rightmost group with two-word captions";
    EXPECT_EQ(steps.back().fit, RibbonFit::Collapsed);
}

TEST_F(RibbonGivingWay, RoomAgainBringsTheFullGroupsBack) {
    const int full = tab_.width();
    resizeTo(full / 2);
    EXPECT_NE(groups_.back()->fit(), RibbonFit::Full);
    resizeTo(full);
    for (RibbonGroup* group : groups_)
        EXPECT_EQ(group->fit(), RibbonFit::Full);
    EXPECT_EQ(tab_.findChild<RibbonButton*>("BarLargeButton8")->look(), RibbonButton::Look::Large);
}

// The items of a collapsed group are still found by their names; its button
// drops them down, a click on one runs it and closes the drop-down, and with
// room again they are back in the group.
TEST_F(RibbonGivingWay, ACollapsedGroupDropsDownItsItems) {
    resizeTo(1);
    RibbonGroup* print = groups_.front();
    ASSERT_EQ(print->fit(), RibbonFit::Collapsed);
    RibbonButton* designer = tab_.findChild<RibbonButton*>("BarLargeButton8");
    ASSERT_TRUE(designer);
    EXPECT_FALSE(designer->isVisibleTo(&tab_));
    RibbonButton* collapsed = collapsedButton(print);
    ASSERT_TRUE(collapsed);
    EXPECT_EQ(collapsed->text(), "Print Options");

    int clicks = 0;
    QObject::connect(designer, &QAbstractButton::clicked, [&] { ++clicks; });
    collapsed->menu()->popup(collapsed->mapToGlobal(QPoint(0, collapsed->height())));
    QApplication::processEvents();
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(designer->look(), RibbonButton::Look::Large) << "the whole group, roomy";
    designer->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(collapsed->menu()->isVisible());

    resizeTo(tab_.sizeHint().width());
    EXPECT_EQ(print->fit(), RibbonFit::Full);
    EXPECT_TRUE(designer->isVisible());
    EXPECT_TRUE(print->isAncestorOf(designer));
    EXPECT_FALSE(collapsed->isVisibleTo(print));
}

TEST(RibbonButton, ACaptionInTwoLinesIsNarrowerAndStaysTheCaption) {
    RibbonButton button("BarLargeButton13", "Synchronize with &Outlook", RibbonButton::Size::Large);
    const QSize oneLine = button.sizeFor(RibbonButton::Look::Large);
    const QSize twoLines = button.sizeFor(RibbonButton::Look::LargeTwoLines);
    EXPECT_LT(twoLines.width(), oneLine.width());
    EXPECT_GT(twoLines.height(), oneLine.height());
    button.setLook(RibbonButton::Look::LargeTwoLines);
    EXPECT_EQ(button.sizeHint(), twoLines);
    EXPECT_EQ(button.text(), "Synchronize with &Outlook");
    EXPECT_EQ(button.toolTip(), "Synchronize with Outlook");

    RibbonButton word("BarLargeButton15", "E&xit", RibbonButton::Size::Large);
    EXPECT_EQ(word.sizeFor(RibbonButton::Look::LargeTwoLines).width(),
              word.sizeFor(RibbonButton::Look::Large).width());
    EXPECT_EQ(word.toolTip(), "Exit");
}

TEST(RibbonGroup, ALabelShowsItsCaptionBeforeTheTextItHolds) {
    RibbonGroup group("Network Adapter");
    QLabel* adapter = group.addLabel("AdapterLabel", "Adapter", "1");
    EXPECT_EQ(adapter->text(), "1");
    EXPECT_EQ(adapter->objectName(), "AdapterLabel");
    const QList<QLabel*> shown = adapter->parentWidget()->findChildren<QLabel*>();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.front()->text(), "Adapter");
}

} // namespace
