#include "SheetExport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>


QString DefaultSheetPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("字帖.pdf"));
}

QFileDialog* AskSheetFileName(QWidget* parent, const QString& suggested, std::function<void(const QString&)> answer) {
    // The dialog keeps its own settings (last folder, view) under QtProject
    // when it goes, even when cancelled. Their files go nowhere for the
    // whole process (settings::KeepQtSettingsAway, at start-up); Windows'
    // registry is put back once the dialog is gone: it writes them as it goes.
    auto keptBack = settings::KeepDialogSettingsBack();
    auto* dialog = new QFileDialog(parent, QStringLiteral("导出字帖"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (keptBack) QObject::connect(dialog, &QObject::destroyed, [keptBack]() mutable { keptBack.reset(); });
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("PDF 文件 (*.pdf)"));
    dialog->setDefaultSuffix(QStringLiteral("pdf"));  // added before the dialog asks about replacing
    dialog->setDirectory(QFileInfo(suggested).absolutePath());
    dialog->selectFile(QFileInfo(suggested).fileName());
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        const QStringList files = dialog->selectedFiles();
        answer(result == QDialog::Accepted && !files.isEmpty() ? files.front() : QString());
    });
    dialog->open();
    return dialog;
}

bool PrintSheet(QPrinter& printer, const SheetLayout& layout, const stroke::StrokePictures& pictures,
                const SheetProgress& progress) {
    printer.setFullPage(true);
    printer.setPageLayout(SheetPageLayout(layout));
    printer.setDocName(layout.title);
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Cannot start printing");
    const bool whole = PaintSheet(painter, printer, layout, pictures, progress);
    if (!whole) printer.abort();
    painter.end();
    return whole;
}

namespace {

// The printer set to the layout's paper, where the print dialog starts.
void SetUpPrinter(QPrinter& printer, const SheetLayout& layout) {
    printer.setFullPage(true);
    printer.setPageLayout(SheetPageLayout(layout));
    printer.setDocName(layout.title);
}

}  // namespace

// What the writing thread shares with the window.
struct SheetJobState {
    std::atomic<int> done{0};
    std::atomic<int> total{0};  // 0 while unknown
    std::atomic<bool> cancel{false};
    std::exception_ptr error;   // read once the thread has finished
    bool whole = false;
    bool printing = false;      // to a printer, not to a file
};

SheetExportButton::SheetExportButton(QWidget* parent, SheetExportHooks hooks)
    : QPushButton(QStringLiteral("导出字帖…"), parent), hooks_(std::move(hooks)), lastPath_(DefaultSheetPath()) {
    setObjectName(QStringLiteral("Button_Sheet"));
    if (!hooks_.askOptions) {
        hooks_.askOptions = [](QWidget* dialogParent, const SheetSource& source,
                               std::function<void(std::optional<SheetRequest>)> answer) {
            AskSheetOptions(dialogParent, source, std::make_shared<settings::Settings>(), std::move(answer));
        };
    }
    if (!hooks_.askFileName) {
        hooks_.askFileName = [](QWidget* dialogParent, const QString& suggested,
                                std::function<void(const QString&)> answer) {
            AskSheetFileName(dialogParent, suggested, std::move(answer));
        };
    }
    if (!hooks_.reportError) {
        hooks_.reportError = [this](const QString& message) {
            auto* box = new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationName(), message,
                                        QMessageBox::Ok, window());
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        };
    }
    if (!hooks_.askPrinter) {
        hooks_.askPrinter = [](QWidget* dialogParent, const std::shared_ptr<QPrinter>& printer,
                               std::function<void(bool)> answer) {
            // The printer outlives the dialog: the answer holds it.
            auto* dialog = new QPrintDialog(printer.get(), dialogParent);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(dialog, &QDialog::finished, dialog,
                             [printer, answer = std::move(answer)](int result) { answer(result == QDialog::Accepted); });
            dialog->open();
        };
    }
    tick_ = new QTimer(this);
    tick_->setInterval(40);
    connect(tick_, &QTimer::timeout, this, &SheetExportButton::ShowProgress);
    connect(this, &QPushButton::clicked, this, &SheetExportButton::Pressed);
}

SheetExportButton::~SheetExportButton() {
    // A sheet still being written is stopped at its next page, leaving any
    // earlier file of that name as it was; the worker waits for that.
    if (state_) state_->cancel = true;
}

void SheetExportButton::Report(const QString& message) {
    try {
        hooks_.reportError(message);
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

void SheetExportButton::Step(bool printing, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        asking_ = false;
        Report((printing ? QStringLiteral("字帖未能打印。\n") : QStringLiteral("字帖未能保存。\n")) +
               QString::fromUtf8(e.what()));
    } catch (...) {
        asking_ = false;
        Report(printing ? QStringLiteral("字帖未能打印。") : QStringLiteral("字帖未能保存。"));
    }
}

void SheetExportButton::Pressed() {
    Step(false, [this] {
        if (Exporting()) return;
        source_ = hooks_.source ? hooks_.source() : SheetSource{};
        if (!source_.table || MakeSheetRows(*source_.table, source_.query, false, 1).empty()) {
            Report(QStringLiteral("没有可导出的汉字：请先查询。"));
            return;
        }
        asking_ = true;
        AskOptions(source_);
    });
}

void SheetExportButton::AskOptions(const SheetSource& asked) {
    const QPointer<SheetExportButton> self(this);
    hooks_.askOptions(window(), asked, [self, asked](std::optional<SheetRequest> request) {
        if (self) self->Chosen(asked, std::move(request));
    });
}

void SheetExportButton::Chosen(const SheetSource& asked, std::optional<SheetRequest> request) {
    Step(request && request->action != SheetRequest::Action::Pdf, [&] {
        if (!request) {
            asking_ = false;
            return;
        }
        switch (request->action) {
        case SheetRequest::Action::Preview:
            Preview(asked, *request);
            return;
        case SheetRequest::Action::Print:
            Print(*request);
            return;
        case SheetRequest::Action::Pdf:
            break;
        }
        const QPointer<SheetExportButton> self(this);
        hooks_.askFileName(window(), lastPath_, [self, request = *request](const QString& path) {
            if (!self) return;
            self->Step(false, [&] {
                self->asking_ = false;
                if (path.isEmpty()) return;
                self->lastPath_ = path;
                self->writing_ = path;
                self->Write(request, path, nullptr, nullptr);
            });
        });
    });
}

void SheetExportButton::Preview(const SheetSource& asked, const SheetRequest& request) {
    auto layout = std::make_shared<const SheetLayout>(LayOutSheet(source_, request.text, request.options));
    auto* preview = new QPrintPreviewDialog(window());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    SetUpPrinter(*preview->printer(), *layout);
    preview->setWindowTitle(QStringLiteral("打印预览 - %1").arg(layout->title));
    const QPointer<SheetExportButton> self(this);
    connect(preview, &QPrintPreviewDialog::paintRequested, preview, [self, layout, source = source_](QPrinter* target) {
        const stroke::StrokePictures none;
        try {
            PrintSheet(*target, *layout, source.pictures ? *source.pictures : none);
        } catch (const std::exception& e) {
            if (self) self->Report(QStringLiteral("字帖未能打印。\n") + QString::fromUtf8(e.what()));
        }
    });
    // The preview leads back to the options, with the characters as they were edited.
    SheetSource next = asked;
    next.query = request.text;
    connect(preview, &QDialog::finished, this, [this, next] { Step(false, [&] { AskOptions(next); }); });
    preview->resize(900, 800);
    preview->open();
}

void SheetExportButton::Print(const SheetRequest& request) {
    auto layout = std::make_shared<const SheetLayout>(LayOutSheet(source_, request.text, request.options));
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    SetUpPrinter(*printer, *layout);
    const QPointer<SheetExportButton> self(this);
    hooks_.askPrinter(window(), printer, [self, printer, layout, request](bool chosen) {
        if (!self) return;
        self->Step(true, [&] {
            self->asking_ = false;
            if (chosen) self->Write(request, QString(), printer, layout);
        });
    });
}

void SheetExportButton::Write(const SheetRequest& request, const QString& path, std::shared_ptr<QPrinter> printer,
                              std::shared_ptr<const SheetLayout> layout) {
    // The thread reads the window's table, pictures and facts while the
    // window goes on: the table is loaded once and never changes, the
    // pictures and facts unpack under their own locks, and the source's data
    // set keeps them alive until the thread is done. A printer, like a PDF
    // file, is drawn on from that thread alone.
    auto state = std::make_shared<SheetJobState>();
    state->printing = printer != nullptr;
    writer_.Run([self = this, state, own = source_, job = request, path, printer, layout] {
        try {
            const stroke::StrokePictures none;
            const stroke::StrokePictures& pictures = own.pictures ? *own.pictures : none;
            const SheetLayout laid = layout ? SheetLayout{} : LayOutSheet(own, job.text, job.options);
            const SheetLayout& sheet = layout ? *layout : laid;
            state->total = static_cast<int>(sheet.pages.size());
            const auto progress = [&state](int pages) {
                state->done = pages;
                return !state->cancel;
            };
            state->whole = printer ? PrintSheet(*printer, sheet, pictures, progress)
                                   : SaveSheetPdf(sheet, pictures, path, progress);
        } catch (...) {
            state->error = std::current_exception();
        }
        ui::Worker::Answer(self, [self] { self->WriteEnded(); });
    });
    state_ = state;

    progress_ = new QProgressDialog(state->printing ? QStringLiteral("正在打印字帖…") : QStringLiteral("正在生成字帖…"),
                                    QStringLiteral("取消"), 0, 0, window());
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    if (!state->printing) progress_->setWindowTitle(QStringLiteral("导出字帖"));
    // The bar is set directly: the dialog's own setValue would run the
    // window's events inside it, being modal.
    bar_ = new QProgressBar(progress_);
    bar_->setRange(0, 0);
    progress_->setBar(bar_);
    // Window-modal and shown at once: it keeps the window from a second
    // export, or from closing, while the sheet is written.
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    connect(progress_, &QProgressDialog::canceled, this, [state] { state->cancel = true; });
    progress_->show();
    tick_->start();
}

void SheetExportButton::ShowProgress() {
    if (!state_ || !progress_) return;
    const int total = state_->total;
    const int done = state_->done;
    if (total <= 0) return;
    if (bar_->maximum() != total) bar_->setMaximum(total);
    bar_->setValue(std::min(done, total - 1));
    if (!state_->printing) {
        progress_->setLabelText(QStringLiteral("正在生成字帖…（第 %1 页，共 %2 页）").arg(done).arg(total));
        emit ExportProgress(done, total);
    }
}

void SheetExportButton::WriteEnded() {
    tick_->stop();
    const std::shared_ptr<SheetJobState> state = std::move(state_);
    if (progress_) {
        // Closing the progress dialog says 取消: the sheet is written by now.
        progress_->disconnect(this);
        progress_->close();
    }
    bar_ = nullptr;
    if (!state) return;
    if (state->printing) {
        // A printed sheet leaves the status line as it was; only a failure is told.
        try {
            if (state->error) std::rethrow_exception(state->error);
        } catch (const std::exception& e) {
            Report(QStringLiteral("字帖未能打印。\n") + QString::fromUtf8(e.what()));
        } catch (...) {
            Report(QStringLiteral("字帖未能打印。"));
        }
        return;
    }
    bool written = false;
    QString said;
    try {
        if (state->error) std::rethrow_exception(state->error);
        written = state->whole && !state->cancel;
        // The file's name first: a long folder may run past the status line's end.
        const QFileInfo file(writing_);
        said = written ? QStringLiteral("字帖已保存：%1（共 %2 页），在 %3")
                             .arg(file.fileName())
                             .arg(state->total.load())
                             .arg(QDir::toNativeSeparators(file.absolutePath()))
                       : QStringLiteral("字帖未保存：已取消");
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        said = QStringLiteral("字帖未能保存：") + why;
        Report(QStringLiteral("字帖未能保存。\n") + why);
    } catch (...) {
        said = QStringLiteral("字帖未能保存。");
        Report(said);
    }
    emit ExportSaid(said);
    emit ExportFinished(written);
}

SheetExportButton* MakeSheetExportButton(QWidget* parent, SheetExportHooks hooks) {
    return new SheetExportButton(parent, std::move(hooks));
}
