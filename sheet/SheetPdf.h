#pragma once
// A sheet as a PDF document: in memory, on a device or saved to a file
// atomically.

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <stdexcept>

#include "SheetPaint.h"

class QIODevice;

// The layout drawn as a PDF document on out, fonts embedded. Needs a
// QGuiApplication; may run on any thread. Returns false when progress stopped it.
bool WriteSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, QIODevice& out,
                   const SheetProgress& progress = {});

// The PDF in memory.
QByteArray SheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures);

// A sheet that could not be saved. what() names the absolute path and the
// reason: Cannot write file "/home/user/字帖.pdf". No space left on device
class SheetWriteError : public std::runtime_error {
public:
    SheetWriteError(const QString& path, const QString& reason);
    const QString& path() const noexcept { return path_; }
    const QString& reason() const noexcept { return reason_; }

private:
    QString path_;
    QString reason_;
};

// A file name from a dialog or a field as the system's path: its UTF-8 bytes
// on Linux (as Qt spells every file name there), its UTF-16 name on Windows.
std::filesystem::path LocalPath(const QString& path);

// Writes bytes to path through a temporary file that replaces it only when
// everything was written; on failure an earlier file of that name stays as it
// was. Anything there that is not a regular file (a device, a pipe, a folder)
// is refused. Throws SheetWriteError.
void SaveSheetFile(const QByteArray& bytes, const QString& path);
// The same for a file name in the system's own bytes (as given on the command
// line, in the locale's encoding).
void SaveSheetFile(const QByteArray& bytes, const std::filesystem::path& path);

// Writes the PDF of layout to path as SaveSheetFile does, page by page
// without holding the document. Returns false, leaving any earlier file, when
// progress stopped it.
bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures, const QString& path,
                  const SheetProgress& progress = {});
bool SaveSheetPdf(const SheetLayout& layout, const stroke::StrokePictures& pictures,
                  const std::filesystem::path& path, const SheetProgress& progress = {});
