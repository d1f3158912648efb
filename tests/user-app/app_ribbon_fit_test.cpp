// The user program's ribbon on every tab: no caption is cut, and every button
// names its caption in its hint.
#include "tests/user-app/isolated_form.h"
#include "tests/user-app/ribbon_captions.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

class AppRibbonFitTest : public testing::Test {
protected:
    AppRibbonFitTest() {
        form_.Schetchik->setEnabled(false);
        form_.loaded();
    }

    ProgramFolder folder_;
    IsolatedForm form_;
};

// Narrower than 1280 pixels the groups give way further, down to collapsed
// groups, and still cut no caption.
TEST_F(AppRibbonFitTest, NoCaptionIsCutFrom800PixelsOn) {
    expectNoCaptionCut(form_, form_.ribbon(), {1600, 1280, 1024, 800});
}

TEST_F(AppRibbonFitTest, EveryButtonNamesItsCaptionInItsHint) {
    expectButtonsNamedByHints(form_, form_.ribbon(), 1024);
}

// Pictures of every tab, for people to look at. Runs only when
// KELMO_SCREENSHOT_DIR names a folder (under Xvfb, for example).
TEST_F(AppRibbonFitTest, Screenshots) {
    if (!saveRibbonPictures(form_, form_.ribbon(), "user_ribbon"))
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
}

} // namespace
