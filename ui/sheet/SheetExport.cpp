#include "SheetExport.h"

#include <QDir>
#include <QFile>
#include <QEventLoop>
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

#include "SheetOptions.h"

namespace {


// What a job off the window's thread shares with the window.
struct JobState {
    std::atomic<int> done{0};
    std::atomic<int> total{0};  // 0 while unknown
    std::atomic<bool> cancel{false};
    std::exception_ptr error;   // read once the thread has finished
    bool whole = false;
};

// Runs work on a thread of its own; the window keeps answering, a progress
// dialog with 取消 shows when the work takes a moment. Returns when the work
// is done: false when it was cancelled; rethrows its failure.
bool RunWithProgress(QWidget* parent, const QString& label,
                     const std::function<bool(JobState&)>& work) {
    auto state = std::make_shared<JobState>();
    QThread* thread = QThread::create([state, work] {
        try {
            state->whole = work(*state);
        } catch (...) {
            state->error = std::current_exception();
        }
    });
    QProgressDialog progress(label, QStringLiteral("取消"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("导出字帖"));
    progress.setWindowModality(Qt::WindowModal);
    // Shown at once: it also keeps the window from a second export, or from closing, meanwhile.
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [state] { state->cancel = true; });
    QTimer tick;
    tick.setInterval(40);
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        const int total = state->total;
        if (total > 0 && progress.maximum() != total) progress.setMaximum(total);
        if (total > 0) {
            progress.setValue(std::min(state->done.load(), total - 1));
            progress.setLabelText(QStringLiteral("%1（第 %2 页，共 %3 页）").arg(label).arg(state->done.load()).arg(total));
        }
    });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    progress.show();
    tick.start();
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    tick.stop();
    progress.reset();
    if (state->error) std::rethrow_exception(state->error);
    return state->whole && !state->cancel;
}

}  // namespace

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
    // back as it was.
#ifdef Q_OS_WIN
    struct NoDialogSettings {
        QMap<QString, QVariant> before = QtSettings();
        ~NoDialogSettings() {
            if (QtSettings() == before) return;
            QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
            settings.clear();
            for (auto i = before.cbegin(); i != before.cend(); ++i) settings.setValue(i.key(), i.value());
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

QPushButton* MakeSheetExportButton(QWidget* parent, SheetExportHooks hooks) {
    auto* button = new QPushButton(QStringLiteral("导出字帖…"), parent);
    button->setObjectName(QStringLiteral("Button_Sheet"));
    if (!hooks.askOptions) {
        hooks.askOptions = [](QWidget* dialogParent, const SheetSource& source) {
            return AskSheetOptions(dialogParent, source, *ProgramSettings());
        };
    }
    if (!hooks.askFileName) hooks.askFileName = AskSheetFileName;
    if (!hooks.reportError) {
        hooks.reportError = [button](const QString& message) {
            QMessageBox::critical(button->window(), QGuiApplication::applicationName(), message);
        };
    }
    if (!hooks.askPrinter) {
        hooks.askPrinter = [](QWidget* dialogParent, QPrinter& printer) {
            QPrintDialog dialog(&printer, dialogParent);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    auto lastPath = std::make_shared<QString>(DefaultSheetPath());
    QObject::connect(button, &QPushButton::clicked, button, [button, hooks, lastPath] {
        const auto report = [&](const QString& message) {
            try {
                hooks.reportError(message);
            } catch (...) {
                // Nothing is left to tell the user with.
            }
        };
        bool printing = false;
        try {
            const SheetSource source = hooks.source ? hooks.source() : SheetSource{};
            if (!source.table || MakeSheetRows(*source.table, source.query, false, 1).empty()) {
                report(QStringLiteral("没有可导出的汉字：请先查询。"));
                return;
            }
            const std::optional<SheetRequest> request = hooks.askOptions(button->window(), source);
            if (!request) return;
            if (request->action != SheetRequest::Action::Pdf) {
                printing = true;
                PrintOrPreview(button->window(), hooks, source, *request);
                return;
            }
            const QString path = hooks.askFileName(button->window(), *lastPath);
            if (path.isEmpty()) return;
            *lastPath = path;
            // The worker reads the window's table, pictures and facts while the
            // window waits for it: the table is loaded once and never changes,
            // and the pictures and facts unpack under their own locks.
            const SheetSource own{request->text, source.table, source.pictures, source.facts};
            const SheetRequest job = *request;
            RunWithProgress(button->window(), QStringLiteral("正在生成字帖…"), [own, job, path](JobState& state) {
                const stroke::StrokePictures none;
                const SheetLayout layout = LayOutSheet(own, job.text, job.options);
                state.total = static_cast<int>(layout.pages.size());
                return SaveSheetPdf(layout, own.pictures ? *own.pictures : none, path, [&state](int pages) {
                    state.done = pages;
                    return !state.cancel;
                });
            });
        } catch (const std::exception& e) {
            report((printing ? QStringLiteral("字帖未能打印。\n") : QStringLiteral("字帖未能保存。\n")) +
                   QString::fromUtf8(e.what()));
        } catch (...) {
            report(printing ? QStringLiteral("字帖未能打印。") : QStringLiteral("字帖未能保存。"));
        }
    });
    return button;
}
