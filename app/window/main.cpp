// velkorin: the stroke order window. Reads BH.dat from the current folder,
// else the installed one. velkorin --sheet OUT.pdf TEXT... writes a practice
// sheet instead.

#include <QApplication>
#include <cstdio>
#include <exception>

#include "SheetCommand.h"
#include "Sky.h"
#include "Translations.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    if (IsSheetCommand(argc, argv)) return RunSheetCommand(argc, argv);
    try {
        QApplication app(argc, argv);
        QApplication::setApplicationName(SoftTitle);  // also the title of error boxes
        ApplySkyStyle(app);                           // the default look stays if it fails
        LoadQtChinese(app);                           // Qt's menus and buttons in Chinese, where installed
        TForm1 Form1;
        Form1.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkorin: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "velkorin: unknown error\n");
    }
    return 1;
}
