#pragma once
// The window's side of practice sheets: the "导出字帖…" button opens the
// sheet's options; from there the sheet goes to a PDF file (written off the
// window's thread, with a progress bar and 取消) or to a printer, with Qt's
// print dialog and print preview drawing the same layout.

#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "SheetOptions.h"
#include "SheetSource.h"

class QPrinter;
class QSettings;
class QWidget;

struct SheetExportHooks {
    // The current result; called on each press.
    std::function<SheetSource()> source;
    // Asks for the options and what to do; nothing cancels. By default the
    // options dialog, remembered in the program's settings.
    std::function<std::optional<SheetRequest>(QWidget* parent, const SheetSource& source)> askOptions;
    // Asks for the file to write, starting at the suggested path; an empty
    // answer cancels. By default the standard save dialog (AskSheetFileName).
    std::function<QString(QWidget* parent, const QString& suggested)> askFileName;
    // Shows a failure to the user; by default a modal error box.
    std::function<void(const QString& message)> reportError;
    // Sets up the printer; false cancels. By default Qt's print dialog.
    std::function<bool(QWidget* parent, QPrinter& printer)> askPrinter;
};

// 字帖.pdf in the user's documents folder (the home folder when there is none).
QString DefaultSheetPath();

// The standard save dialog for a PDF; it confirms before replacing a file.
QString AskSheetFileName(QWidget* parent, const QString& suggested);

// Sets the printer to the layout's paper, full page, and draws every page.
// Returns false when progress stopped it; throws when the printer fails.
bool PrintSheet(QPrinter& printer, const SheetLayout& layout, const stroke::StrokePictures& pictures,
                const SheetProgress& progress = {});

struct SheetJobState;

// The button "导出字帖…" (object name Button_Sheet). Each press asks for the
// options, then prints the sheet or writes it to a PDF file on a thread of its
// own, while a progress dialog with 取消 keeps the window from a second
// export; progress and the end come as signals. Failures reach reportError
// and never leave the handler.
class SheetExportButton : public QPushButton {
    Q_OBJECT

public:
    SheetExportButton(QWidget* parent, SheetExportHooks hooks);
    ~SheetExportButton() override;

    // Whether a sheet is being written.
    bool Exporting() const { return state_ != nullptr; }

signals:
    // Pages drawn so far, of all.
    void ExportProgress(int pagesDone, int pages);
    // The writing has ended: written is false when it failed or was cancelled.
    void ExportFinished(bool written);
    // What became of it, for the window's status line: "字帖已保存：字帖.pdf（共 2 页），在 /home/a",
    // "字帖未保存：已取消", "字帖未能保存：…" with the reason.
    void ExportSaid(const QString& message);

private:
    void Pressed();
    void Write(const SheetSource& source, const SheetRequest& request, const QString& path);
    void ShowProgress();
    void WriteEnded();
    void Report(const QString& message);

    SheetExportHooks hooks_;
    QString lastPath_;
    QString writing_;  // the file being written
    std::shared_ptr<SheetJobState> state_;
    QPointer<QProgressDialog> progress_;
    QTimer* tick_ = nullptr;
};

// The button, owned by parent.
SheetExportButton* MakeSheetExportButton(QWidget* parent, SheetExportHooks hooks);
