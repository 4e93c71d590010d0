#include "Sky.h"

#include <QApplication>
#include <QFile>
#include <QString>

// The resource lives in a static library: register it before its first use.
// (Outside any namespace, as the resource's init function is a global one.)
static void RegisterResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(sky);
        return true;
    }();
    (void)registered;
}

QString SkyStyleSheet() {
    RegisterResources();
    QFile file(QStringLiteral(":/velkorin/Sky.qss"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

bool ApplySkyStyle(QApplication& app) {
    const QString sheet = SkyStyleSheet();
    if (sheet.isEmpty()) return false;
    app.setStyleSheet(sheet);
    return true;
}
