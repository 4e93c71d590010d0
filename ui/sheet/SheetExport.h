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
#include "Worker.h"
#include "SheetSource.h"

class QFileDialog;
class QPrinter;
class QProgressBar;
class QWidget;

// Each question opens its dialog and returns at once; the answer comes later,
// once, through the function it is given (never when the button is gone).
struct SheetExportHooks {
    // The current result; called on each press.
    std::function<SheetSource()> source;
    // Asks for the options and what to do; nothing cancels. By default the
    // options dialog (AskSheetOptions), with settings of its own that no
    // file keeps: the window hands down the program's.
    std::function<void(QWidget* parent, const SheetSource& source,
                       std::function<void(std::optional<SheetRequest>)> answer)>
        askOptions;
    // Asks for the file to write, starting at the suggested path; an empty
    // answer cancels. By default the standard save dialog (AskSheetFileName).
    std::function<void(QWidget* parent, const QString& suggested, std::function<void(const QString&)> answer)>
        askFileName;
    // Shows a failure to the user; by default an error box, opened without waiting.
    std::function<void(const QString& message)> reportError;
    // Sets up the printer, held for it until the answer; false cancels. By default Qt's print dialog.
    std::function<void(QWidget* parent, const std::shared_ptr<QPrinter>& printer, std::function<void(bool)> answer)>
        askPrinter;
};

// 字帖.pdf in the user's documents folder (the home folder when there is none).
QString DefaultSheetPath();

// Opens the standard save dialog for a PDF, which confirms before replacing a
// file; answer gets the file chosen, or nothing when cancelled. The dialog
// deletes itself once closed.
QFileDialog* AskSheetFileName(QWidget* parent, const QString& suggested, std::function<void(const QString&)> answer);

// Sets the printer to the layout's paper, full page, and draws every page
// (on any thread). Returns false when progress stopped it; throws when the
// printer fails.
bool PrintSheet(QPrinter& printer, const SheetLayout& layout, const stroke::StrokePictures& pictures,
                const SheetProgress& progress = {});

struct SheetJobState;

// The button "导出字帖…" (object name Button_Sheet). Each press asks for the
// options, then prints the sheet or writes it to a PDF file on a thread of its
// own, while a progress dialog with 取消 keeps the window from a second
// export; progress and the end come as signals. Every dialog is opened and
// answers through signals: the window's own event loop is the only one.
// Failures reach reportError and never leave the handler.
class SheetExportButton : public QPushButton {
    Q_OBJECT

public:
    SheetExportButton(QWidget* parent, SheetExportHooks hooks);
    ~SheetExportButton() override;

    // Whether a press is under way: its questions asked, its sheet written or printed.
    bool Exporting() const { return asking_ || state_ != nullptr; }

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
    void AskOptions(const SheetSource& asked);
    void Chosen(const SheetSource& asked, std::optional<SheetRequest> request);
    void Preview(const SheetSource& asked, const SheetRequest& request);
    void Print(const SheetRequest& request);
    // Writes the sheet to path, or prints the layout given on printer, on a thread of its own.
    void Write(const SheetRequest& request, const QString& path, std::shared_ptr<QPrinter> printer,
               std::shared_ptr<const SheetLayout> layout);
    void ShowProgress();
    void WriteEnded();
    void Report(const QString& message);
    // Runs a step of a press; what it throws is reported (as printing's or
    // saving's failure) and ends the press.
    void Step(bool printing, const std::function<void()>& step);

    SheetExportHooks hooks_;
    QString lastPath_;
    QString writing_;  // the file being written
    SheetSource source_;  // the result when pressed
    bool asking_ = false;
    std::shared_ptr<SheetJobState> state_;
    QPointer<QProgressDialog> progress_;
    QProgressBar* bar_ = nullptr;  // progress_'s bar, set without the dialog's own event loop
    QTimer* tick_ = nullptr;
    ui::Worker writer_;  // last: it goes first, waiting for a sheet told to stop
};

// The button, owned by parent.
SheetExportButton* MakeSheetExportButton(QWidget* parent, SheetExportHooks hooks);
