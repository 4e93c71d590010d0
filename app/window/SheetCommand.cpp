#include "SheetCommand.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <exception>
#include <new>
#include <filesystem>
#include <optional>
#include <string>

#include "Console.h"
#include "HistoryCommand.h"
#include "Sheet.h"
#include "Settings.h"
#include "SheetOptionTable.h"
#include "Startup.h"
#include "SheetSource.h"
#include "stroke/CharacterFacts.h"
#include "stroke/DataSet.h"
#include "stroke/FileBytes.h"
#include "stroke/SettingsFile.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"
#include "stroke/SystemText.h"
#include "stroke/Utf.h"


namespace {

// Only this command's own messages reach standard error: scripts read it.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        console::WriteAll(2, stroke::Utf8ToLocaleText(message.toStdString() + "\n"));
    }
}

int Fail(const std::string& message) {
    console::WriteAll(2, stroke::Utf8ToLocaleText("velkorin: " + message + "\n"));
    return 2;
}

}  // namespace

int RunSheetCommand(const CommandLine& command, char* program) {
    try {
        // The sheet is drawn without a window whatever platform the environment
        // names: it needs no display.
        qputenv("QT_QPA_PLATFORM", SheetPlatform());
        qInstallMessageHandler(QuietQt);
        int qtArgc = 1;
        char* qtArgv[] = {program, nullptr};
        std::optional<NoRuntimeFolder> noRuntimeFolder(std::in_place);
        settings::KeepQtSettingsAway();
        QGuiApplication app(qtArgc, qtArgv);
        noRuntimeFolder.reset();

        // The settings file is the window's, but a sheet written over it would be lost to the window too.
        stroke::KeepFromWriting(stroke::SettingsFile::ProgramFile(), stroke::FileUse::Settings);
        stroke::DataSet data;
        data.LoadTable();
        const stroke::StrokeTable& table = data.Table();

        // A sheet without its steps is no sheet to hand out: a missing or
        // damaged picture file fails the command like a missing table.
        const stroke::StrokePictures* pictures = data.Pictures();
        if (!pictures) return Fail(data.PicturesError());

        SheetOptions options;
        bool titleGiven = false;
        for (const CommandLine::SheetValue& given : command.sheet) {
            SetSheetOption(options, *given.option, given.value, given.text);
            titleGiven = titleGiven || given.option == &SheetOption("title");
        }

        // Readings and stroke names come from the facts file: asked for, it must be there.
        const stroke::FactsFile* facts = nullptr;
        if (options.pinyin || options.strokeNames) {
            facts = data.Facts();
            if (!facts) return Fail(data.FactsError());
        }

        // The 错字本: the learner's most missed characters, as a sheet of 生字.
        std::string chosenText = command.text;
        if (command.mistakes >= 0) {
            chosenText = MistakesText(*OpenCommandHistory(command), command.learner, command.mistakes);
            if (!chosenText.empty() && !titleGiven) options.title = QString::fromStdString("错字本 " + command.learner);
        }
        const QString text = QString::fromStdString(chosenText);
        SheetSource source{text, &table, pictures, facts};
        // The reading of each character in this text: the words decide it.
        if (options.pinyin) {
            source.words = data.Words();
            if (!source.words) return Fail(data.WordsError());
        }
        if (MakeSheetRows(table, text, false, 1).empty()) return Fail("no characters to write in " + QuoteShort(chosenText));
        // Each picture is read when first asked for: a damaged one fails the
        // command as a damaged file does, before anything is written.
        const std::u16string characters = text.toStdU16String();
        for (std::size_t i = 0; i < characters.size(); i += stroke::CharLengthAt(characters, i)) {
            (void)pictures->Find(stroke::CodePointAt(characters, i));
        }
        if (const std::string fault = pictures->Fault(); !fault.empty()) return Fail(fault);
        WriteSheet(source, options, command.sheetFile);
        return 0;
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");  // the unfinished sheet is gone with its writer
    } catch (const std::exception& e) {
        return Fail(e.what());
    } catch (...) {
        return Fail("unknown error");
    }
}
