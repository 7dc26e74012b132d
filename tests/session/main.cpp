// The session suite runs its windows in one QApplication with the app's own desktop hooks (event
// pump, window-thread dispatcher, cookie bridge); each test then puts recorders in place of the
// message boxes, the default browser and the end of the program.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/qt_hooks.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The embedded browser needs contexts shared before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    yz::InstallDesktopHooks();
    return RUN_ALL_TESTS();
}
