#pragma once
// A window of its own (放大, 查字) comes back at the size it was closed at:
// its width, height and place are kept in the program's settings
// (settings::Settings::Keep).

#include <QMargins>
#include <QRect>
#include <QSize>

#include "Settings.h"

class QWidget;

// The size to open `window` at: the one kept for it (none kept: `first`),
// never larger than the screen, never smaller than the window's layout needs.
QSize KeptSize(const QWidget& window, const settings::Settings& settings, settings::KeptWindow kept, QSize first);

// Where to open `window` at its kept size: at the place kept for it (its
// frame's top left), moved as little as needed to lie within the screen;
// none kept: centred on the screen.
QRect KeptGeometry(const QWidget& window, const settings::Settings& settings, settings::KeptWindow kept, QSize first);

// Keeps the window's size and place (not while it is maximised or full screen).
void KeepSize(const QWidget& window, settings::Settings& settings, settings::KeptWindow kept);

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
