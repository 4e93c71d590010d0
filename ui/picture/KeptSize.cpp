#include "KeptSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <string>

#include "stroke/SettingsFile.h"

namespace {

constexpr std::string_view kWidth = "width";
constexpr std::string_view kHeight = "height";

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
        const QSize kept(ReadSide(file, group, kWidth), ReadSide(file, group, kHeight));
        if (kept.width() > 0 && kept.height() > 0) size = kept;
    }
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
