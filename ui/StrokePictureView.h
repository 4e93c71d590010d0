#pragma once
// The 笔顺图 tab: the character of the result row that holds the cursor, large
// in a 田字格 and written stroke by stroke in a loop (the current stroke in
// red), and below it one small grid per stroke with the strokes so far, the
// new one in red, and its number. The picture file is read the first time the
// tab shows a character.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "stroke/StrokePictures.h"

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QTimer;

namespace picture {
class PictureGrid;
class StepsPanel;
}  // namespace picture

class StrokePictureView : public QWidget {
    Q_OBJECT

public:
    // Reads the picture file; throws when it cannot.
    using PictureLoader = std::function<stroke::StrokePictures()>;

    explicit StrokePictureView(QWidget* parent = nullptr);
    ~StrokePictureView() override;

    // Replaces the reader of the picture file (by default strokes.dat, found
    // as the program's data files are). Takes effect only before the first read.
    void SetPictureLoader(PictureLoader loader);

    // Follows the row that holds the cursor in `rows`; a double-click on a row
    // shows this tab in `tabs` at that row's character.
    void FollowRows(QPlainTextEdit* rows, QTabWidget* tabs);

    // Shows the character of a result row ("中" + spaces + stroke glyphs).
    void ShowRow(const QString& row);

    // What the tab shows: the row, the message line ("暂无笔顺图", an
    // explanation of a damaged picture file, or empty), the picture (null when
    // none), the number of small grids and the stroke the big grid writes.
    QString RowText() const { return row_; }
    QString MessageText() const;
    const stroke::CharacterPicture* Picture() const { return picture_; }
    int StepCount() const;
    int CurrentStroke() const { return frame_; }
    // Moves the big grid on by one stroke (as its timer does).
    void NextFrame();

    // The pictures the tab draws from, read now if they were not yet; null
    // when the picture file cannot be read.
    const stroke::StrokePictures* Pictures();

    // Room under the pictures for buttons that act on the character shown.
    QHBoxLayout* BottomBar() const { return bottomBar_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleFollow();
    void Follow();
    void Rebuild();
    bool EnsurePictures();

    PictureLoader loader_;
    std::optional<stroke::StrokePictures> pictures_;
    QString loadError_;
    bool loadTried_ = false;

    QString row_;
    QString shownRow_;
    bool built_ = false;
    const stroke::CharacterPicture* picture_ = nullptr;
    int frame_ = 0;

    QPointer<QPlainTextEdit> rows_;
    QPointer<QTabWidget> tabs_;
    bool followPending_ = false;
    // Until the user moves the cursor, new rows are shown from the first.
    bool firstRowFirst_ = true;

    QLabel* rowChar_ = nullptr;
    QLabel* rowLabel_ = nullptr;
    QLabel* message_ = nullptr;
    picture::PictureGrid* big_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    picture::StepsPanel* steps_ = nullptr;
    QHBoxLayout* bottomBar_ = nullptr;
    QTimer* timer_ = nullptr;
};
