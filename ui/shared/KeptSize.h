#pragma once
// A window of its own (放大, 查字) comes back at the size it was closed at:
// its width and height are kept in the program's settings file under a group
// of its own.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <filesystem>
#include <string_view>

class QWidget;

// The size to open `window` at: the one kept under `group` in the settings
// file (none when the path is empty or nothing usable is kept: `first`),
// never larger than the screen, never smaller than the window's layout needs.
QSize KeptSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group, QSize first);

// Where to open `window` at its kept size: at the place kept under `group`
// (its frame's top left), moved as little as needed to lie within the
// screen; none kept: centred on the screen.
QRect KeptGeometry(const QWidget& window, const std::filesystem::path& settings, std::string_view group, QSize first);

// Keeps the window's size (and its place, for KeptGeometry) under `group` (not while it is maximised or full
// screen, and nowhere when the path is empty); warnings go to the log.
void KeepSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group);

// Where a window of its own opens beside `anchor` (the main window's frame,
// on screen): at its right where the screen's room has space for the
// window's frame, else at its left, else on the side with more room and
// narrowed to it (never below `minimum`), its top at the anchor's top,
// always within `room`. `frame` is the window's frame around its contents
// (its title bar and borders). Gives the contents' geometry.
QRect BesideWindow(const QRect& anchor, QSize size, QSize minimum, const QMargins& frame, const QRect& room);

// Moves `window` (resized where it must be) beside `anchor` within the
// anchor's screen; the frame is taken as the window's own when it has one
// yet, else as the anchor's.
void PlaceBeside(QWidget& window, const QWidget& anchor);
