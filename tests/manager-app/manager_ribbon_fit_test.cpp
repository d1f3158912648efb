// The manager's ribbon on every tab: no caption is cut, and every button names
// its caption in its hint.
#include "tests/manager-app/manager_test_support.h"
#include "tests/user-app/ribbon_captions.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

class ManagerRibbonFitTest : public testing::Test {
protected:
    ManagerRibbonFitTest() { form_.loadWithoutTimers(); }

    ProgramFolder folder_;
    IsolatedManager form_;
};

// Narrower than 1280 pixels the groups give way further, down to collapsed
// groups, and still cut no caption.
TEST_F(ManagerRibbonFitTest, NoCaptionIsCutFrom800PixelsOn) {
    expectNoCaptionCut(form_, form_.ribbon(), {1600, 1280, 1024, 800});
}

TEST_F(ManagerRibbonFitTest, EveryButtonNamesItsCaptionInItsHint) {
    expectButtonsNamedByHints(form_, form_.ribbon(), 1024);
}

// Pictures of every tab, for people to look at. Runs only when
// KELMO_SCREENSHOT_DIR names a folder (under Xvfb, for example).
TEST_F(ManagerRibbonFitTest, Screenshots) {
    if (!saveRibbonPictures(form_, form_.ribbon(), "manager_ribbon"))
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
}

} // namespace
