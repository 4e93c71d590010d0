// Window tests run on Qt's offscreen platform (Windows' own one there).

#include <gtest/gtest.h>

#include <QApplication>

#include "Unit1.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", VELKORIN_TEST_QPA);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(SoftTitle);
    return RUN_ALL_TESTS();
}
