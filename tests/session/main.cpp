// The session suite runs its windows in one QApplication with the app's own desktop hooks (event
// pump, window-thread dispatcher, cookie bridge); each test then puts recorders in place of the
// message boxes, the default browser and the end of the program. A home folder of its own keeps
// the remembered credentials the tests write out of the user's documents.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ui/qt_hooks.h"

int main(int argc, char** argv) {
    QTemporaryDir home;
    setenv("HOME", home.path().toUtf8().constData(), 1);
    unsetenv("XDG_CONFIG_HOME");
    // The embedded browser needs contexts shared before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    yz::InstallDesktopHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
