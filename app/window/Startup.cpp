#include "Startup.h"

#include <QApplication>
#include <QFont>

#include "stroke/FileBytes.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneAllocator() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

QByteArray WindowPlatform() {
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return SheetPlatform();
#endif
    return {};
}

std::string MissingDisplay() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return {};
#else
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (platform.isEmpty() && !x11 && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return "the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    if (platform.startsWith("xcb") && !x11) return "the window needs a display, and DISPLAY is not set";
    return {};
#endif
}

void RemoveUnfinishedFilesOnInterrupt() { stroke::RemoveUnfinishedFilesOnInterrupt(); }

void UseWindowFonts(const QStringList& families) {
    QFont font = QApplication::font();
    font.setFamilies(families);
    // Without a class name this also drops the platform's fonts for menus,
    // message boxes and the like, so that every kind takes this one.
    QApplication::setFont(font);
}
