/*
 * Checks that a stored colour number turns into a QColor and back unchanged, and that a label list
 * finds an entry by its colour.
 */
#include "calendar-store/core/event.h"
#include "platform/scheduler/control/event_labels.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

TEST(SchedulerLabels, ColoursAreReadAsWindowsStoresThem) {
    // 8689404 is 0x8496FC: the low byte FC is red, 96 is green and the high byte 84 is blue.
    EXPECT_EQ(fromTColor(8689404), QColor(0xFC, 0x96, 0x84)); // 0x00BBGGRR
    EXPECT_EQ(toTColor(fromTColor(8689404)), 8689404);
}

TEST(SchedulerLabels, TheWindowSystemColourOfALabelFileFollowsThePalette) {
    // "None" as the Labels window writes it: clWindow, not a near-black RGB.
    const int clWindow = static_cast<int>(0xFF000005u);
    EXPECT_EQ(fromTColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
}

TEST(SchedulerLabels, ALabelIsFoundByItsColourTheFirstOfEqualColours) {
    TSchedulerEventLabels labels;
    // Emptied first, so that the indexes below count only the labels added here.
    labels.Clear();
    labels.Add(5, "a");
    labels.Add(7, "b");
    labels.Add(5, "c");
    EXPECT_EQ(labels.IndexOfColor(5), 0);
    EXPECT_EQ(labels.IndexOfColor(7), 1);
    EXPECT_EQ(labels.IndexOfColor(9), -1);
    labels.Clear();
    EXPECT_EQ(labels.IndexOfColor(5), -1);
    labels.AssignDefaults();
    EXPECT_EQ(labels.IndexOfColor(clDefault), 0);
    EXPECT_EQ(labels.IndexOfColor(7661308), 10);
}

} // namespace
} // namespace kelmo
