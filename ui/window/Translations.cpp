/*
 * Loads Qt's own message catalogue from Qt's translations folder and installs it application-wide.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool LoadQtChinese(QCoreApplication& app) {
    // The window speaks Simplified Chinese whatever the system's language.
    auto* translator = new QTranslator(&app);
    // A regional name such as qtbase_zh_CN can fall back to qtbase_zh.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installing takes no ownership; the parent app keeps the translator alive.
    QCoreApplication::installTranslator(translator);
    return true;
}
