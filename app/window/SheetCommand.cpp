#include "SheetCommand.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "PracticeSheet.h"
#include "SheetExport.h"
#include "stroke/DataFiles.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

#ifndef VELKORIN_DATA_DIR
#define VELKORIN_DATA_DIR "/usr/share/velkorin"
#endif

namespace {

// Only this command's own messages reach standard error: scripts read it.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "velkorin: %s\n", message.c_str());
    return 2;
}

}  // namespace

bool IsSheetCommand(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "--sheet") == 0; }

int RunSheetCommand(int argc, char** argv) {
    if (argc < 4) return Fail("usage: velkorin --sheet OUT.pdf TEXT...");
    // Read before Qt sees the command line: it would take options such as -style out of TEXT.
    const QString out = QString::fromLocal8Bit(argv[2]);
    QStringList texts;
    for (int i = 3; i < argc; ++i) texts << QString::fromLocal8Bit(argv[i]);
    const QString text = texts.join(QLatin1Char(' '));
    if (out.isEmpty()) return Fail("no output file given");

    try {
        // The sheet needs no screen: draw offscreen unless a platform is asked for.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietQt);
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        QGuiApplication app(qtArgc, qtArgv);

        const std::filesystem::path dataDir(VELKORIN_DATA_DIR);
        stroke::StrokeTable table;
        table.Load(stroke::FindDataFile("BH.dat", dataDir));

        // A sheet without its steps is no sheet to hand out: a missing or
        // damaged picture file fails the command like a missing table.
        const stroke::StrokePictures pictures =
            stroke::StrokePictures::Load(stroke::FindDataFile("strokes.dat", dataDir));

        SheetSource source{text, MakeSheetRows(table, text), &pictures};
        if (source.rows.empty()) return Fail("no characters to write in \"" + text.toStdString() + "\"");
        WriteSheet(source, out);
        return 0;
    } catch (const std::exception& e) {
        return Fail(e.what());
    } catch (...) {
        return Fail("unknown error");
    }
}
