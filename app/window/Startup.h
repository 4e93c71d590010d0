#pragma once
// What velkorin sets for the whole process, each in one place with its
// reason: the allocator, the runtime folder while Qt starts, what an
// interruption removes, the fonts of
// dialogs and menus, the platform that draws --sheet, and whether the window
// has a display.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <string>

// Lets the process's large buffers (the result box's text, the document's
// tables of blocks) grow by remapping their pages instead of by copying: a
// long query grows them a slice at a time. The C library otherwise serves
// ever larger blocks from its heap once large blocks have been freed, and then
// each growth copies the whole buffer: with a million rows a single insertion
// took 140 ms. Blocks of 1 MiB and more are mapped on their own; a no-op
// outside the GNU C library.
void TuneAllocator();

// An interruption (SIGINT, SIGTERM, SIGHUP; Ctrl+C or the console closing on
// Windows) while a sheet is written removes the unfinished file before the
// process ends with the signal's status: a half-written sheet of ~30 MB is
// nobody's. Before any thread starts.
void RemoveUnfinishedFilesOnInterrupt();

// The window's font families for everything the window does not draw itself:
// dialogs, menus, message boxes, the sheet's progress dialog. They otherwise
// take the platform's fonts for their kind, on a Chinese Windows a thin Ming
// face beside the window's own. The size stays the system's. Called once,
// after the application object is made.
void UseWindowFonts(const QStringList& families);

// The platform that draws a sheet without showing anything. Qt's offscreen
// platform finds the system's fonts through fontconfig on Linux; on Windows
// it would see only fonts deployed beside Qt, while Windows' own platform
// draws there with the system's fonts and needs no display that could be
// missing. On Windows both the sheet and the window take FreeType's font
// engine (WindowPlatform): the default engine names a font by its family as
// GDI gives it, which under a Chinese Windows is the localised family
// (文泉驿微米黑, 微软雅黑), and a PDF can name its fonts only in Latin-1, so
// every embedded font was named "??????Regular"; FreeType reads the font's
// own PostScript name.
inline const char* SheetPlatform() {
#ifdef Q_OS_WIN
    return "windows:fontengine=freetype";
#else
    return "offscreen";
#endif
}

// The platform of the window, as a -platform option's value: on Windows its
// own platform with the font engine that the sheets it exports need
// (SheetPlatform), unless QT_QPA_PLATFORM names one; empty elsewhere (Qt's
// own choice).
QByteArray WindowPlatform();

// Why the window has nowhere to show itself, as one sentence; empty when it
// has. On Linux and the other X11 systems Qt's default platform needs an X
// server (DISPLAY) or a Wayland compositor (WAYLAND_DISPLAY), and without
// either it aborts with a long note about reinstalling; QT_QPA_PLATFORM=xcb
// needs DISPLAY. Any other platform QT_QPA_PLATFORM names is Qt's to judge.
// Windows and macOS always have their own screen.
std::string MissingDisplay();

// Starting, Qt looks for a sandbox's marker in the runtime folder, and
// without XDG_RUNTIME_DIR it makes one under TMPDIR (/tmp/runtime-USER) for
// that alone. Held while the application object is made: TMPDIR then names a
// file, in which no folder can be made, so Qt writes nothing (its warning
// about it, which it gives as an error, is dropped); TMPDIR is back as it
// was when this ends.
class NoRuntimeFolder {
public:
    NoRuntimeFolder() : active_(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        if (!active_) return;
        hadTmpdir_ = qEnvironmentVariableIsSet("TMPDIR");
        tmpdir_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/dev/null");
        previous() = qInstallMessageHandler(DropMessages);
    }
    NoRuntimeFolder(const NoRuntimeFolder&) = delete;
    NoRuntimeFolder& operator=(const NoRuntimeFolder&) = delete;
    ~NoRuntimeFolder() {
        if (!active_) return;
        if (hadTmpdir_) {
            qputenv("TMPDIR", tmpdir_);
        } else {
            qunsetenv("TMPDIR");
        }
        qInstallMessageHandler(previous());
    }

private:
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    // Other messages still reach the user (no display, no platform plugin).
    static void DropMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QStringLiteral("QStandardPaths:"))) return;
        if (previous()) {
            previous()(type, context, message);
        } else if (type != QtDebugMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        }
    }

    bool active_;
    bool hadTmpdir_ = false;
    QByteArray tmpdir_;
};
