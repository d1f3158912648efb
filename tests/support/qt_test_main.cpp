// Test entry for folders that use Qt widgets: one application object for the
// whole test program, the programs' own, so that handlers run under the same
// error handling as in the programs.
#include "platform/app/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // CTest lists the tests by running the program without the tests'
    // environment; no test ever needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    kelmo::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
