#include "ZoomWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <string>

#include "stroke/SettingsFile.h"

namespace {

constexpr std::string_view kGroup = "Zoom";
constexpr std::string_view kWidth = "width";
constexpr std::string_view kHeight = "height";
constexpr int kFirstSide = 640;

int ReadSide(const stroke::SettingsFile& settings, std::string_view key) {
    const auto value = settings.Value(kGroup, key);
    if (!value) return 0;
    try {
        return std::stoi(*value);
    } catch (...) {
        return 0;  // not a number: the default size
    }
}

}  // namespace

ZoomWindow::ZoomWindow(std::filesystem::path settingsPath)
    : QWidget(nullptr, Qt::Window), settingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("ZoomWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    page_ = new practice::PracticeMode(this);
    page_->SetSettingsPath(settingsPath_);
    page_->Pad()->SetFlexible();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(page_);
    connect(page_, &practice::PracticeMode::Closed, this, &QWidget::close);

    QSize size(kFirstSide + 160, kFirstSide + 80);
    if (!settingsPath_.empty()) {
        const stroke::SettingsFile settings(settingsPath_);
        const QSize kept(ReadSide(settings, kWidth), ReadSide(settings, kHeight));
        if (kept.width() > 0 && kept.height() > 0) size = kept;
    }
    // Never larger than the screen, never smaller than the pad needs.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableSize());
    resize(size.expandedTo(minimumSizeHint()));
}

void ZoomWindow::Start(const stroke::CharacterPicture* picture, const QString& character,
                       const QStringList& strokeNames, practice::Level level) {
    setWindowTitle(QStringLiteral("放大 — %1").arg(character));
    page_->Start(picture, character, strokeNames, level);
}

void ZoomWindow::KeepSize() {
    if (settingsPath_.empty() || isMaximized() || isFullScreen()) return;
    stroke::SettingsFile settings(settingsPath_);
    settings.SetValue(kGroup, kWidth, std::to_string(width()));
    settings.SetValue(kGroup, kHeight, std::to_string(height()));
    settings.Save();
    for (const std::string& line : settings.TakeWarnings()) qWarning("velkorin: %s", line.c_str());
}

void ZoomWindow::closeEvent(QCloseEvent* event) {
    KeepSize();
    QWidget::closeEvent(event);
}

void ZoomWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
}
