#include "KeptSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>

#include "stroke/SettingsFile.h"

namespace {

constexpr std::string_view kWidth = "width";
constexpr std::string_view kHeight = "height";
constexpr std::string_view kX = "x";
constexpr std::string_view kY = "y";

std::optional<int> ReadNumber(const stroke::SettingsFile& settings, std::string_view group, std::string_view key) {
    const auto value = settings.Value(group, key);
    if (!value) return std::nullopt;
    try {
        return std::stoi(*value);
    } catch (...) {
        return std::nullopt;  // not a number: as if none were kept
    }
}

int ReadSide(const stroke::SettingsFile& settings, std::string_view group, std::string_view key) {
    return ReadNumber(settings, group, key).value_or(0);
}

}  // namespace

QSize KeptSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group, QSize first) {
    QSize size = first;
    if (!settings.empty()) {
        const stroke::SettingsFile file(settings);
        const QSize kept(ReadSide(file, group, kWidth), ReadSide(file, group, kHeight));
        if (kept.width() > 0 && kept.height() > 0) size = kept;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    return size.expandedTo(window.minimumSizeHint());
}

QRect KeptGeometry(const QWidget& window, const std::filesystem::path& settings, std::string_view group, QSize first) {
    const QSize size = KeptSize(window, settings, group, first);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    QPoint at = room.center() - QPoint(size.width() / 2, size.height() / 2);
    if (!settings.empty()) {
        const stroke::SettingsFile file(settings);
        const auto x = ReadNumber(file, group, kX), y = ReadNumber(file, group, kY);
        if (x && y) at = QPoint(*x, *y);
    }
    // Within the screen, its frame included (as the main window's is, as far as it is known).
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    const QSize outer = size.grownBy(margins).boundedTo(room.size());
    at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - outer.width()));
    at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - outer.height()));
    return QRect(at + QPoint(margins.left(), margins.top()), outer.shrunkBy(margins));
}

void KeepSize(const QWidget& window, const std::filesystem::path& settings, std::string_view group) {
    if (settings.empty() || window.isMaximized() || window.isFullScreen()) return;
    stroke::SettingsFile file(settings);
    file.SetValue(group, kWidth, std::to_string(window.width()));
    file.SetValue(group, kHeight, std::to_string(window.height()));
    file.SetValue(group, kX, std::to_string(window.frameGeometry().x()));
    file.SetValue(group, kY, std::to_string(window.frameGeometry().y()));
    file.Save();
    for (const std::string& line : file.TakeWarnings()) qWarning("velkorin: %s", line.c_str());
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
    const QMargins frame = window.testAttribute(Qt::WA_WState_Created) && !own.isNull() ? own : margins(anchor);
    window.setGeometry(BesideWindow(anchor.frameGeometry(), window.size(), window.minimumSizeHint(), frame,
                                    screen->availableGeometry()));
}
