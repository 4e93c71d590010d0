// A sheet as a PDF document and its file.
#include "SheetPdf.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <optional>
#include <string_view>

#include "stroke/FileBytes.h"
#include "stroke/SystemText.h"

// Draws a laid-out sheet through a QPdfWriter onto a device, which is either a buffer in memory or
// an adapter over a file writer. When saving to a path, the bytes stream through that adapter, and
// only a commit after the whole document puts the file in place. A failed write is held in the
// adapter, stops the drawing at the next page check and reaches the caller as a SheetWriteError.
bool WriteSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, QIODevice& out,
                   const SheetProgress& progress) {
    QPdfWriter writer(&out);
    // At 1200 units to the inch a point is about 16.7 units, so type sizes cut to whole device
    // pixels lose little.
    writer.setResolution(1200);
    writer.setPageLayout(SheetPageLayout(layout));
    writer.setTitle(layout.title);
    writer.setCreator(QStringLiteral("Velkorin"));
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("Cannot start the PDF document");
    if (!PaintSheet(painter, writer, layout, pictures, progress)) {
        painter.end();
        return false;
    }
    if (!painter.end()) throw std::runtime_error("Cannot finish the PDF document");
    return true;
}

QByteArray SheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteSheetPdf(layout, pictures, buffer);
    return bytes;
}

// The two-argument arg() fills both places in one pass, so a path that itself contains %2 stays as
// it is.
SheetWriteError::SheetWriteError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason).toStdString()),
      path_(path),
      reason_(reason) {}

namespace {

// A sheet file error as the user reads it: the path in the locale's encoding.
SheetWriteError ShownWriteError(const stroke::FileWriteError& e) {
    const QString shown = QString::fromStdString(stroke::PathText(e.path()));
    return SheetWriteError(QDir::toNativeSeparators(shown), QString::fromStdString(e.reason()));
}

// Passes the PDF writer's output on to a file writer; keeps the first failure
// for later, as nothing may be thrown through the writer.
class FileDevice : public QIODevice {
public:
    explicit FileDevice(stroke::FileWriter& file) : file_(file) { open(QIODevice::WriteOnly); }
    const std::optional<stroke::FileWriteError>& Failure() const { return failure_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // Claims success and drops the bytes, so that the PDF writer carries on until the page
        // check stops it.
        if (failure_) return size;
        try {
            file_.Write(std::string_view(data, static_cast<std::size_t>(size)));
        } catch (const stroke::FileWriteError& e) {
            failure_ = e;
        }
        return size;
    }

private:
    // Must outlive this device; SaveSheetPdf declares the writer first for that reason.
    stroke::FileWriter& file_;
    std::optional<stroke::FileWriteError> failure_;
};

}  // namespace

std::filesystem::path LocalPath(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    // The char8_t type makes the path read these bytes as UTF-8; plain char would mean the native
    // narrow encoding on Windows.
    return std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size()));
}

void SaveSheetFile(const QByteArray& bytes, const QString& path) { SaveSheetFile(bytes, LocalPath(path)); }

void SaveSheetFile(const QByteArray& bytes, const std::filesystem::path& path) {
    try {
        stroke::WriteFileBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const stroke::FileWriteError& e) {
        throw ShownWriteError(e);
    }
}

bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, const QString& path,
                  const SheetProgress& progress) {
    return SaveSheetPdf(layout, pictures, LocalPath(path), progress);
}

bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures,
                  const std::filesystem::path& path, const SheetProgress& progress) {
    try {
        stroke::FileWriter file(path);
        FileDevice out(file);
        const bool whole = WriteSheetPdf(layout, pictures, out, [&](int pages) {
            return !out.Failure() && (!progress || progress(pages));
        });
        // Tested before whole, because a failure also makes whole false and would pass for a stop
        // by the caller. It also catches a failure in the bytes written after the last page check,
        // when the document is closed.
        if (out.Failure()) throw *out.Failure();
        if (!whole) return false;  // the new file goes, any earlier one stays
        file.Commit();
        return true;
    } catch (const stroke::FileWriteError& e) {
        throw ShownWriteError(e);
    }
}
