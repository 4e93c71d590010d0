// Window tests run on Qt's offscreen platform (Windows' own one there) with
// the program's own look. Dialogs are Qt's own, which a test can answer: a
// system's native dialog runs its own loop, out of the test's reach.

#include <gtest/gtest.h>

#include <QApplication>

#include "Sky.h"
#include "Startup.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", VELKORIN_TEST_QPA);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    TuneAllocator();
    settings::KeepQtSettingsAway();
    QApplication app(argc, argv);
    QApplication::setApplicationName(SoftTitle);
    UseWindowFonts(FontFamilies());
    ApplySkyStyle(app);
    return RUN_ALL_TESTS();
}
