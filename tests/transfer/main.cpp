// The download window's tests need a QApplication on the main thread (offscreen under CTest).
// No window-thread dispatcher is installed: the transfer objects' tests run their callbacks
// where they come.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
