// The user program's ribbon on every tab: at 1280 pixels and wider no caption
// is cut; narrower, every button whose caption is cut names it in its hint.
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

TEST_F(AppRibbonFitTest, NoCaptionIsCutFrom1280PixelsOn) {
    for (const int width : {1280, 1600}) {
        SCOPED_TRACE(width);
        const std::vector<ShownCaption> captions = shownCaptions(form_, form_.ribbon(), width);
        EXPECT_GT(captions.size(), 40u);
        for (const ShownCaption& caption : captions)
            EXPECT_FALSE(caption.cut) << caption.where;
    }
}

TEST_F(AppRibbonFitTest, ACutButtonCaptionIsNamedByItsHint) {
    for (const int width : {1024, 800}) {
        SCOPED_TRACE(width);
        for (const ShownCaption& caption : shownCaptions(form_, form_.ribbon(), width)) {
            if (caption.cut && caption.button) {
                EXPECT_EQ(caption.hint, caption.plainCaption) << caption.where;
            }
        }
    }
}

// Pictures of every tab at three widths, for people to look at. Runs only
// when KELMO_SCREENSHOT_DIR names a folder (under Xvfb, for example).
TEST_F(AppRibbonFitTest, Screenshots) {
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    for (const int width : {1024, 1280, 1600})
        saveRibbonPictures(form_, form_.ribbon(), folder, "user_ribbon", width);
}

} // namespace
