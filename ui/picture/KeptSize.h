#pragma once
// A window of its own (放大, 查字) comes back at the size it was closed at:
// its width and height are kept in the program's settings file under a group
// of its own.

#include <QSize>
#include <filesystem>
#include <string_view>

class QWidget;

// The size to open `window` at: the one kept under `group` in the settings
// file (none when the path is empty or nothing usable is kept: `first`),
// never larger than the screen, never smaller than the window's layout needs.
QSize KeptSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group, QSize first);

// Keeps the window's size under `group` (not while it is maximised or full
// screen, and nowhere when the path is empty); warnings go to the log.
void KeepSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group);
