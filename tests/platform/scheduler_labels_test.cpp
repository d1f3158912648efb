#include "platform/scheduler/control/event_labels.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

TEST(SchedulerLabels, ColoursAreReadAsWindowsStoresThem) {
    EXPECT_EQ(fromTColor(8689404), QColor(0xFC, 0x96, 0x84)); // 0x00BBGGRR
    EXPECT_EQ(toTColor(fromTColor(8689404)), 8689404);
}

TEST(SchedulerLabels, TheWindowSystemColourOfALabelFileFollowsThePalette) {
    // "None" as the Labels window writes it: clWindow, not a near-black RGB.
    const int clWindow = static_cast<int>(0xFF000005u);
    EXPECT_EQ(fromTColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
}

} // namespace
} // namespace kelmo
