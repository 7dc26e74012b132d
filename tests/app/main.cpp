// The app suite runs its windows offscreen in one QApplication. HOME points at a fresh folder
// so that the documents folder (and the remembered credentials) belong to the test run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ui/qt_hooks.h"

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    setenv("HOME", home.path().toUtf8().constData(), 1);
    unsetenv("XDG_CONFIG_HOME");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    yz::InstallDesktopHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
