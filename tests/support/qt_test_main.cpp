// Test entry for folders that use Qt widgets: one application object for the
// whole test program, the programs' own, so that handlers run under the same
// error handling as in the programs.
#include "app/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    kelmo::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
