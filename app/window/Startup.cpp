#include "Startup.h"

#include <QSettings>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneAllocator() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

void KeepQtDialogSettingsNowhere() {
    // The program's own settings are opened by name in the native format;
    // Qt's dialogs open theirs in the default format, moved here.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}
