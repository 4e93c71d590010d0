#include "SheetExport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <exception>
#include <memory>

namespace {

// The wait cursor for as long as it lives.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

QString DefaultSheetPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("字帖.pdf"));
}

QString AskSheetFileName(QWidget* parent, const QString& suggested) {
    // The dialog keeps its own settings (last folder, view) in QtProject.conf
    // when it closes, even when cancelled. While it lives, the user's settings
    // are looked for in a place where no file can be made, so it writes none.
    struct NoDialogSettings {
        NoDialogSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null")); }
        ~NoDialogSettings() {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        }
    } noDialogSettings;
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

void WriteSheet(const SheetSource& source, const QString& path) {
    WriteSheet(source, std::filesystem::path(QFile::encodeName(path).toStdString()));
}

void WriteSheet(const SheetSource& source, const std::filesystem::path& path) {
    const stroke::StrokePictures none;
    const stroke::StrokePictures& pictures = source.pictures ? *source.pictures : none;
    SaveSheetFile(SheetPdf(LayOutSheet(source.query, source.rows, pictures), pictures), path);
}

QPushButton* MakeSheetExportButton(QWidget* parent, SheetExportHooks hooks) {
    auto* button = new QPushButton(QStringLiteral("导出字帖…"), parent);
    button->setObjectName(QStringLiteral("Button_Sheet"));
    if (!hooks.askFileName) hooks.askFileName = AskSheetFileName;
    if (!hooks.reportError) {
        hooks.reportError = [button](const QString& message) {
            QMessageBox::critical(button->window(), QGuiApplication::applicationName(), message);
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
        try {
            const SheetSource source = hooks.source ? hooks.source() : SheetSource{};
            if (source.rows.empty()) {
                report(QStringLiteral("没有可导出的汉字：请先查询。"));
                return;
            }
            const QString path = hooks.askFileName(button->window(), *lastPath);
            if (path.isEmpty()) return;
            *lastPath = path;
            const BusyCursor busy;
            WriteSheet(source, path);
        } catch (const std::exception& e) {
            report(QStringLiteral("字帖未能保存。\n") + QString::fromUtf8(e.what()));
        } catch (...) {
            report(QStringLiteral("字帖未能保存。"));
        }
    });
    return button;
}
