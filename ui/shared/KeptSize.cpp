/*
 * Works out where windows open within the screen's available area. KeepSize saves the contents'
 * size with the frame's top left, and KeptGeometry reads that pair back, taking the size through
 * KeptSize. PlaceBeside gathers live measurements for BesideWindow, which is plain arithmetic on
 * rectangles. Positions are limited for the outer frame and turned into contents geometry at the
 * end.
 */
#include "KeptSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QSize KeptSize(const QWidget& window, const settings::Settings& settings, settings::KeptWindow kept, QSize first) {
    QSize size = settings.KeptSize(kept).value_or(first);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    // Applied last, so the layout's minimum wins even over a smaller screen.
    return size.expandedTo(window.minimumSizeHint());
}

QRect KeptGeometry(const QWidget& window, const settings::Settings& settings, settings::KeptWindow kept, QSize first) {
    const QSize size = KeptSize(window, settings, kept, first);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    QPoint at = settings.KeptPlace(kept).value_or(room.center() - QPoint(size.width() / 2, size.height() / 2));
    // Within the screen, its frame included (as the main window's is, as far as it is known).
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    // While the window has no known frame these are zero, and the limits below hold the contents
    // alone.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    const QSize outer = size.grownBy(margins).boundedTo(room.size());
    // QRect::right() is the last pixel inside, hence the + 1: in a room from 0 to 1919 a frame 800
    // wide starts at 1120 at most. outer is already bounded to the room, so the upper limit is not
    // below the lower.
    at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - outer.width()));
    at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - outer.height()));
    return QRect(at + QPoint(margins.left(), margins.top()), outer.shrunkBy(margins));
}

void KeepSize(const QWidget& window, settings::Settings& settings, settings::KeptWindow kept) {
    // Returning here leaves the earlier stored size in place instead of a screen-filling one.
    if (window.isMaximized() || window.isFullScreen()) return;
    settings.Keep(kept, window.size(), window.frameGeometry().topLeft());
}

QRect BesideWindow(const QRect& anchor, QSize size, QSize minimum, const QMargins& frame, const QRect& room) {
    constexpr int kGap = 8;
    const int extraWidth = frame.left() + frame.right(), extraHeight = frame.top() + frame.bottom();
    // The frame's outer width and height, never beyond the room.
    int outerWidth = std::min(size.width() + extraWidth, room.width());
    const int outerHeight = std::min(size.height() + extraHeight, room.height());
    const int rightRoom = room.right() - anchor.right() - kGap;  // pixels free beside each side
    const int leftRoom = anchor.left() - room.left() - kGap;
    int x = 0;
    if (outerWidth <= rightRoom) {
        x = anchor.right() + 1 + kGap;
    } else if (outerWidth <= leftRoom) {
        x = anchor.left() - kGap - outerWidth;
    } else {
        // No side has room for all of it: the roomier side, the window narrowed to it.
        const bool right = rightRoom >= leftRoom;
        // With a room from 0 to 1919 and an anchor from 100 to 1299, 612 pixels are free at the
        // right. A frame 800 wide is cut to 612; if the minimum with its frame is 700, it stays
        // 700 wide and the clamp of x below moves it to 1220, overlapping the anchor.
        outerWidth = std::clamp(right ? rightRoom : leftRoom, std::min(minimum.width() + extraWidth, room.width()),
                                outerWidth);
        x = right ? anchor.right() + 1 + kGap : anchor.left() - kGap - outerWidth;
    }
    x = std::clamp(x, room.left(), room.right() + 1 - outerWidth);
    const int y = std::clamp(anchor.top(), room.top(), room.bottom() + 1 - outerHeight);
    return QRect(x + frame.left(), y + frame.top(), outerWidth - extraWidth, outerHeight - extraHeight);
}

void PlaceBeside(QWidget& window, const QWidget& anchor) {
    const QScreen* screen = anchor.screen();
    if (!screen) return;
    const auto margins = [](const QWidget& w) {
        const QRect outer = w.frameGeometry(), inner = w.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    const QMargins own = margins(window);
    // Before the window is created, or while its frame is unknown, its margins say nothing useful,
    // so the anchor's stand in.
    const QMargins frame = window.testAttribute(Qt::WA_WState_Created) && !own.isNull() ? own : margins(anchor);
    window.setGeometry(BesideWindow(anchor.frameGeometry(), window.size(), window.minimumSizeHint(), frame,
                                    screen->availableGeometry()));
}
