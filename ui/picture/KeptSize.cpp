/*
 * Remembers a window's width and height in a settings group and works out where one window can
 * stand beside another. KeptSize and KeepSize share the same two keys, so what one saves the other
 * finds. BesideWindow is plain arithmetic on rectangles, while PlaceBeside measures the real
 * windows, passes the numbers in and applies the answer.
 */
#include "KeptSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <string>

#include "stroke/SettingsFile.h"

namespace {

constexpr std::string_view kWidth = "width";
constexpr std::string_view kHeight = "height";

// A missing or unreadable value gives 0, which KeptSize treats as nothing kept. stoi stops at the
// first non-digit, so 640px still reads as 640.
int ReadSide(const stroke::SettingsFile& settings, std::string_view group, std::string_view key) {
    const auto value = settings.Value(group, key);
    if (!value) return 0;
    try {
        return std::stoi(*value);
    } catch (...) {
        return 0;  // not a number: the first size
    }
}

}  // namespace

QSize KeptSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group, QSize first) {
    QSize size = first;
    if (!settings.empty()) {
        const stroke::SettingsFile file(settings);
        // Both sides must be positive; a width kept without its height is ignored.
        const QSize kept(ReadSide(file, group, kWidth), ReadSide(file, group, kHeight));
        if (kept.width() > 0 && kept.height() > 0) size = kept;
    }
    // The minimum is applied after the screen's limit, so it wins where the two conflict.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    return size.expandedTo(window.minimumSizeHint());
}

void KeepSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group) {
    if (settings.empty() || window.isMaximized() || window.isFullScreen()) return;
    stroke::SettingsFile file(settings);
    file.SetValue(group, kWidth, std::to_string(window.width()));
    file.SetValue(group, kHeight, std::to_string(window.height()));
    file.Save();
    for (const std::string& line : file.TakeWarnings()) qWarning("velkorin: %s", line.c_str());
}

QRect BesideWindow(const QRect& anchor, QSize size, QSize minimum, const QMargins& frame, const QRect& room) {
    constexpr int kGap = 8;
    const int extraWidth = frame.left() + frame.right(), extraHeight = frame.top() + frame.bottom();
    // The frame's outer width and height, never beyond the room.
    int outerWidth = std::min(size.width() + extraWidth, room.width());
    const int outerHeight = std::min(size.height() + extraHeight, room.height());
    // right() is a rectangle's last pixel, not the one after it. With the room ending at 1919 and
    // the anchor at 899, 1919 - 899 - 8 leaves 1012 pixels.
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
        // Continuing that example, an outer width of 1102 shrinks to 1012 and starts at 908. The
        // minimum still holds on a narrower side, and the clamp of x below then lets the window
        // overlap the anchor.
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
    // A window not yet created has no frame to measure, so the anchor's stands in for it.
    const QMargins frame = window.testAttribute(Qt::WA_WState_Created) && !own.isNull() ? own : margins(anchor);
    window.setGeometry(BesideWindow(anchor.frameGeometry(), window.size(), window.minimumSizeHint(), frame,
                                    screen->availableGeometry()));
}
