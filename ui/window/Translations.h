#pragma once
// Qt's own texts (context menus, standard buttons) in the window's language.

class QCoreApplication;

// Installs Qt's Simplified Chinese translations on app when the system has
// them (Debian: qt6-translations-l10n). Returns whether they were found.
bool LoadQtChinese(QCoreApplication& app);
