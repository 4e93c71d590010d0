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
#include <QProgressDialog>
#include <QPushButton>
#include <QMap>
#include <QSettings>
#include <QVariant>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>


QString DefaultSheetPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("字帖.pdf"));
}

QString AskSheetFileName(QWidget* parent, const QString& suggested) {
    // The dialog keeps its own settings (last folder, view) under QtProject
    // when it closes, even when cancelled. Their files go nowhere for the
    // whole process (KeepQtSettingsAway, at start-up). Windows keeps them in
    // the registry, which no path moves: there what the dialog wrote is put
    // back as it was, and a key it made (Software\QtProject, or its
    // OrganizationDefaults) goes again. Reading QSettings(UserScope, ...)
    // makes its key, so whether it is there is asked of its parent.
#ifdef Q_OS_WIN
    struct NoDialogSettings {
        QString made = FirstMissingKey();
        QMap<QString, QVariant> before = made.isEmpty() ? QtSettings() : QMap<QString, QVariant>();
        ~NoDialogSettings() {
            if (!made.isEmpty()) {
                const qsizetype slash = made.lastIndexOf(u'\\');
                QSettings(made.left(slash), QSettings::NativeFormat).remove(made.mid(slash + 1));
                return;
            }
            if (QtSettings() == before) return;
            QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
            settings.clear();
            for (auto i = before.cbegin(); i != before.cend(); ++i) settings.setValue(i.key(), i.value());
        }
        // The first of HKCU\Software\QtProject\OrganizationDefaults that is
        // not there yet; empty when all are.
        static QString FirstMissingKey() {
            QString key = QStringLiteral("HKEY_CURRENT_USER\\Software");
            for (const QString& name : {QStringLiteral("QtProject"), QStringLiteral("OrganizationDefaults")}) {
                if (!QSettings(key, QSettings::NativeFormat).childGroups().contains(name, Qt::CaseInsensitive)) {
                    return key + u'\\' + name;
                }
                key += u'\\' + name;
            }
            return {};
        }
        static QMap<QString, QVariant> QtSettings() {
            const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
            QMap<QString, QVariant> values;
            for (const QString& key : settings.allKeys()) values.insert(key, settings.value(key));
            return values;
        }
    } noDialogSettings;
#endif
    QFileDialog dialog(parent, QStringLiteral("导出字帖"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF 文件 (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));  // added before the dialog asks about replacing
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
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

void PrintOrPreview(QWidget* parent, const SheetExportHooks& hooks, const SheetSource& source,
                    const SheetRequest& request) {
    const stroke::StrokePictures none;
    const stroke::StrokePictures& pictures = source.pictures ? *source.pictures : none;
    const SheetLayout layout = LayOutSheet(source, request.text, request.options);
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(SheetPageLayout(layout));  // where the print dialog starts
    printer.setDocName(layout.title);
    if (request.action == SheetRequest::Action::Preview) {
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QStringLiteral("打印预览 - %1").arg(layout.title));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
            try {
                PrintSheet(*target, layout, pictures);
            } catch (const std::exception& e) {
                if (hooks.reportError) hooks.reportError(QStringLiteral("字帖未能打印。\n") + QString::fromUtf8(e.what()));
            }
        });
        preview.resize(900, 800);
        preview.exec();
        return;
    }
    if (!hooks.askPrinter(parent, printer)) return;
    // Printing draws on the window's thread: the progress dialog keeps it answering page by page.
    QProgressDialog progress(QStringLiteral("正在打印字帖…"), QStringLiteral("取消"), 0,
                             static_cast<int>(layout.pages.size()), parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    PrintSheet(printer, layout, pictures, [&](int pages) {
        progress.setValue(pages);
        return !progress.wasCanceled();
    });
}

}  // namespace

// What the writing thread shares with the window.
struct SheetJobState {
    std::atomic<int> done{0};
    std::atomic<int> total{0};  // 0 while unknown
    std::atomic<bool> cancel{false};
    std::exception_ptr error;   // read once the thread has finished
    bool whole = false;
};

SheetExportButton::SheetExportButton(QWidget* parent, SheetExportHooks hooks)
    : QPushButton(QStringLiteral("导出字帖…"), parent), hooks_(std::move(hooks)), lastPath_(DefaultSheetPath()) {
    setObjectName(QStringLiteral("Button_Sheet"));
    if (!hooks_.askOptions) {
        hooks_.askOptions = [](QWidget* dialogParent, const SheetSource& source) {
            return AskSheetOptions(dialogParent, source, *ProgramSettings());
        };
    }
    if (!hooks_.askFileName) hooks_.askFileName = AskSheetFileName;
    if (!hooks_.reportError) {
        hooks_.reportError = [this](const QString& message) {
            QMessageBox::critical(window(), QGuiApplication::applicationName(), message);
        };
    }
    if (!hooks_.askPrinter) {
        hooks_.askPrinter = [](QWidget* dialogParent, QPrinter& printer) {
            QPrintDialog dialog(&printer, dialogParent);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    tick_ = new QTimer(this);
    tick_->setInterval(40);
    connect(tick_, &QTimer::timeout, this, &SheetExportButton::ShowProgress);
    connect(this, &QPushButton::clicked, this, &SheetExportButton::Pressed);
}

SheetExportButton::~SheetExportButton() {
    // A sheet still being written is stopped; its thread ends on its own,
    // leaving any earlier file of that name as it was.
    if (state_) state_->cancel = true;
}

void SheetExportButton::Report(const QString& message) {
    try {
        hooks_.reportError(message);
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

void SheetExportButton::Pressed() {
    bool printing = false;
    try {
        if (Exporting()) return;
        const SheetSource source = hooks_.source ? hooks_.source() : SheetSource{};
        if (!source.table || MakeSheetRows(*source.table, source.query, false, 1).empty()) {
            Report(QStringLiteral("没有可导出的汉字：请先查询。"));
            return;
        }
        // The preview leads back to the options, with the characters as they were edited.
        SheetSource asked = source;
        std::optional<SheetRequest> request;
        for (;;) {
            request = hooks_.askOptions(window(), asked);
            if (!request) return;
            if (request->action == SheetRequest::Action::Pdf) break;
            printing = true;
            PrintOrPreview(window(), hooks_, source, *request);
            if (request->action == SheetRequest::Action::Print) return;
            printing = false;
            asked.query = request->text;
        }
        const QString path = hooks_.askFileName(window(), lastPath_);
        if (path.isEmpty()) return;
        lastPath_ = path;
        writing_ = path;
        Write(source, *request, path);
    } catch (const std::exception& e) {
        Report((printing ? QStringLiteral("字帖未能打印。\n") : QStringLiteral("字帖未能保存。\n")) +
               QString::fromUtf8(e.what()));
    } catch (...) {
        Report(printing ? QStringLiteral("字帖未能打印。") : QStringLiteral("字帖未能保存。"));
    }
}

void SheetExportButton::Write(const SheetSource& source, const SheetRequest& request, const QString& path) {
    // The thread reads the window's table, pictures and facts while the
    // window goes on: the table is loaded once and never changes, the
    // pictures and facts unpack under their own locks, and the source's data
    // set keeps them alive until the thread is done.
    auto state = std::make_shared<SheetJobState>();
    QThread* thread = QThread::create([state, own = source, job = request, path] {
        try {
            const stroke::StrokePictures none;
            const SheetLayout layout = LayOutSheet(own, job.text, job.options);
            state->total = static_cast<int>(layout.pages.size());
            state->whole = SaveSheetPdf(layout, own.pictures ? *own.pictures : none, path, [&state](int pages) {
                state->done = pages;
                return !state->cancel;
            });
        } catch (...) {
            state->error = std::current_exception();
        }
    });
    state_ = state;
    // The thread goes when it is done, whether or not the button is still there.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, &SheetExportButton::WriteEnded);

    progress_ = new QProgressDialog(QStringLiteral("正在生成字帖…"), QStringLiteral("取消"), 0, 0, window());
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    progress_->setWindowTitle(QStringLiteral("导出字帖"));
    // Window-modal and shown at once: it keeps the window from a second
    // export, or from closing, while the sheet is written.
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    connect(progress_, &QProgressDialog::canceled, this, [state] { state->cancel = true; });
    progress_->show();
    tick_->start();
    thread->start();
}

void SheetExportButton::ShowProgress() {
    if (!state_ || !progress_) return;
    const int total = state_->total;
    const int done = state_->done;
    if (total <= 0) return;
    if (progress_->maximum() != total) progress_->setMaximum(total);
    progress_->setValue(std::min(done, total - 1));
    progress_->setLabelText(QStringLiteral("正在生成字帖…（第 %1 页，共 %2 页）").arg(done).arg(total));
    emit ExportProgress(done, total);
}

void SheetExportButton::WriteEnded() {
    tick_->stop();
    const std::shared_ptr<SheetJobState> state = std::move(state_);
    if (progress_) {
        // Closing the progress dialog says 取消: the sheet is written by now.
        progress_->disconnect(this);
        progress_->close();
    }
    if (!state) return;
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
