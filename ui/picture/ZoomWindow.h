#pragma once
// 放大: the character in a window of its own, as large as the user makes
// it: its stroke-order picture with the animation's controls beside the
// practice page, whose writing pad fills the room the window gives it. The
// window can be resized and maximised and keeps its size in the program's
// settings. The main window keeps its own size.

#include <QWidget>
#include <filesystem>

#include "PracticeMode.h"
#include "StrokeAnimation.h"

class QToolButton;

class ZoomWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own (no parent); `settingsPath` is the settings file
    // its size is kept in (empty: none).
    explicit ZoomWindow(std::filesystem::path settingsPath);

    // Writes `character` of `picture` at `level`.
    void Start(const stroke::CharacterPicture* picture, const QString& character, const QStringList& strokeNames,
               practice::Level level);
    practice::PracticeMode* Page() const { return page_; }
    picture::StrokeAnimation* Animation() const { return animation_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    practice::PracticeMode* page_ = nullptr;
    picture::StrokeAnimation* animation_ = nullptr;
    QWidget* picture_ = nullptr;
    QToolButton* play_ = nullptr;
    std::filesystem::path settingsPath_;
};
