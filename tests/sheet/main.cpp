// The sheet's tests need Qt Gui only: fonts, painting and the PDF writer, no
// widgets. They run on Qt's offscreen platform (Windows' own one there).

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", VELKORIN_TEST_QPA);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
