// Test entry for folders that use Qt widgets: one QApplication for the whole
// test program, created before any test runs.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // CTest lists the tests by running the program without the tests'
    // environment; no test ever needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
