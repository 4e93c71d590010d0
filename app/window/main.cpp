// velkorin: the stroke order window. Reads BH.dat from the current folder,
// else the installed one. velkorin --sheet OUT.pdf TEXT... writes a practice
// sheet instead; velkorin --help lists the options.

#include <QApplication>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Console.h"
#include "HistoryCommand.h"
#include "Startup.h"
#include "SheetCommand.h"
#include "Settings.h"
#include "Sky.h"
#include "Translations.h"
#include "Unit1.h"
#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"

namespace {

// Help and version on standard output; 1 when it cannot be written.
int Print(const std::string& text) { return console::WriteAll(1, stroke::Utf8ToLocaleText(text)) == 0 ? 0 : 1; }

}  // namespace

int main(int argc, char** argv) {
    console::UseUserLocale();          // arguments and messages in the user's encoding
    console::PrepareStandardStreams();  // a file size limit fails a write with its message
    RemoveUnfinishedFilesOnInterrupt();  // before any thread: the sheet's worker and Qt's
    stroke::EndOnOutOfMemory("velkorin");  // a message and status 2, the unfinished sheet removed

    // On Windows the arguments come from the wide command line, as UTF-8.
    const std::vector<std::string> arguments = console::Arguments(argc, argv);
    std::vector<const char*> argp;
    for (const std::string& argument : arguments) argp.push_back(argument.c_str());
    CommandLine command;
    try {
        command = ParseCommandLine(static_cast<int>(argp.size()), argp.data());
    } catch (const CommandLineError& e) {
        console::UseParentConsole();
        console::WriteAll(2, stroke::Utf8ToLocaleText("velkorin: " + std::string(e.what()) + "\n" + SynopsisText() +
                                                      "Try 'velkorin --help' for more information.\n"));
        return 2;
    }
    if (command.action != CommandLine::Action::Window) console::UseParentConsole();
    switch (command.action) {
        case CommandLine::Action::Help:
            return Print(UsageText());
        case CommandLine::Action::Version:
            return Print(VersionText());
        case CommandLine::Action::Sheet:
            return RunSheetCommand(command, argv[0]);
        case CommandLine::Action::History:
            return RunHistoryCommand(command);
        case CommandLine::Action::Window:
            break;
    }
    if (const std::string missing = MissingDisplay(); !missing.empty()) {
        console::WriteAll(2, stroke::Utf8ToLocaleText("velkorin: " + missing +
                                                      " ('velkorin --sheet OUT.pdf TEXT' works without one)\n"));
        return 1;
    }
    try {
        // Qt's own options (-style, -platform) are not taken from the command
        // line; the platform is set here where it must be.
        char platformOption[] = "-platform";
        QByteArray platform = WindowPlatform();
        std::vector<char*> qtArgv = {argv[0]};
        if (!platform.isEmpty()) qtArgv.insert(qtArgv.end(), {platformOption, platform.data()});
        int qtArgc = static_cast<int>(qtArgv.size());
        qtArgv.push_back(nullptr);
        std::optional<NoRuntimeFolder> noRuntimeFolder(std::in_place);
        TuneAllocator();
        settings::KeepQtSettingsAway();
        QApplication app(qtArgc, qtArgv.data());
        noRuntimeFolder.reset();
        QApplication::setApplicationName(SoftTitle);  // also the title of error boxes
        UseWindowFonts(FontFamilies());               // dialogs and menus in the window's faces
        ApplySkyStyle(app);                           // the default look stays if it fails
        LoadQtChinese(app);                           // Qt's menus and buttons in Chinese, where installed
        // The data files, found and read by one data set, and the settings,
        // read once (what does not parse said in a line each): both handed down.
        TForm1 Form1(std::make_shared<stroke::DataSet>(), settings::LoadProgramSettings());
        // The learners' history: a file that cannot be used is named in one
        // line and the window goes on without history.
        std::shared_ptr<stroke::HistoryStore> history;
        QString historyError;
        try {
            history = OpenCommandHistory(command);
        } catch (const stroke::HistoryError& e) {
            historyError = QString::fromStdString(e.what()) + QStringLiteral("; going on without history");
            std::fprintf(stderr, "velkorin: %s\n", stroke::Utf8ToLocaleText(historyError.toStdString()).c_str());
        }
        Form1.SetHistory(std::move(history), historyError);
        Form1.show();
        return QApplication::exec();
    } catch (const std::bad_alloc&) {
        std::fputs("velkorin: out of memory\n", stderr);
        return stroke::kOutOfMemoryStatus;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkorin: %s\n", stroke::Utf8ToLocaleText(e.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "velkorin: unknown error\n");
    }
    return 1;
}
