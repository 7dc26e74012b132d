// The downloader's window tests need a QApplication on the main thread (offscreen under CTest)
// and the downloader's own window-thread dispatcher.
#include <gtest/gtest.h>

#include <QApplication>

#include "downloader/window_hooks.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    yz::InstallDownloaderHooks();
    return RUN_ALL_TESTS();
}
