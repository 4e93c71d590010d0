#pragma once
// The window's side of practice sheets: the "导出字帖…" button, which asks for
// a file name with the standard save dialog and writes the sheet of the
// current result there.

#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "PracticeSheet.h"

class QPushButton;
class QWidget;

// What a sheet is made of: the queried text and its rows, and the pictures
// of the strokes (none when the window has no picture file).
struct SheetSource {
    QString query;
    std::vector<SheetRow> rows;
    const stroke::StrokePictures* pictures = nullptr;
};

struct SheetExportHooks {
    // The current result; called on each press.
    std::function<SheetSource()> source;
    // Asks for the file to write, starting at the suggested path; an empty
    // answer cancels. By default the standard save dialog (AskSheetFileName).
    std::function<QString(QWidget* parent, const QString& suggested)> askFileName;
    // Shows a failure to the user; by default a modal error box.
    std::function<void(const QString& message)> reportError;
};

// 字帖.pdf in the user's documents folder (the home folder when there is none).
QString DefaultSheetPath();

// The standard save dialog for a PDF; it confirms before replacing a file.
QString AskSheetFileName(QWidget* parent, const QString& suggested);

// Lays out and writes the sheet of source to path. Throws SheetWriteError.
void WriteSheet(const SheetSource& source, const QString& path);
// The same for a file name in the system's own bytes (from the command line).
void WriteSheet(const SheetSource& source, const std::filesystem::path& path);

// The button "导出字帖…" (object name Button_Sheet), owned by parent. Each
// press asks for a file and writes the sheet; failures reach reportError and
// never leave the handler.
QPushButton* MakeSheetExportButton(QWidget* parent, SheetExportHooks hooks);
