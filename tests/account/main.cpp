// Window tests need a QApplication on the main thread (offscreen under CTest) and the app's
// desktop hooks: the event pump and the window-thread dispatcher. Message boxes and the default
// browser are replaced by recorders in each fixture.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt_hooks.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    yz::InstallDesktopHooks();
    return RUN_ALL_TESTS();
}
