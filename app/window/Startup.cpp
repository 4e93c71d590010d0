#include "Startup.h"

#include <QApplication>
#include <QFont>
#include <QSettings>

#include "stroke/FileBytes.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneAllocator() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void KeepQtSettingsAway() {
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

QByteArray WindowPlatform() {
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return SheetPlatform();
#endif
    return {};
}

void RemoveUnfinishedFilesOnInterrupt() { stroke::RemoveUnfinishedFilesOnInterrupt(); }

void UseWindowFonts(const QStringList& families) {
    QFont font = QApplication::font();
    font.setFamilies(families);
    // Without a class name this also drops the platform's fonts for menus,
    // message boxes and the like, so that every kind takes this one.
    QApplication::setFont(font);
}
