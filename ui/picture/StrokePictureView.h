#pragma once
// The 笔顺图 tab: the character of the result row that holds the cursor, large
// in a 田字格 and written stroke by stroke in a loop, each stroke growing in
// red along its path as a hand writes it (StrokeAnimation.h); below it one
// small grid per stroke with the strokes so far, the new one in red with a
// mark where it starts, and its number (a click shows that step). The
// strokes of the character's radical, once written, are drawn in blue (部首,
// on by default). The picture file is read the first time the tab shows a
// character.
//
// Controls beside the picture: play/pause (Space), one stroke back and on
// (Left, Right), from the start (Home), three speeds (1, 2, 3), the previous
// and next character of the result (Page Up, Page Down) and the radical's
// colour (R); 按键 lists the keys. The tab shows the query model's current
// row (QueryModel.h), which the result box sets and marks. A current line
// that is no row (the user edited it, or it is empty) gets a one-line hint
// and no picture.
//
// A character whose picture has medians can be written by the learner
// (描红 D / 默写 M, see PracticeMode.h) in place of the picture, and from one
// character to the next (Page Up, Page Down) in the same level; 放大 (Z)
// writes it in a window of its own (ZoomWindow.h).
//
// Above the picture, the character's pinyin, radical, stroke count and gloss
// (FactsPanel); under each small grid, the stroke's name.

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "PracticeMode.h"
#include "StrokeAnimation.h"
#include "stroke/DataSet.h"
#include "stroke/StrokeRows.h"

class FactsPanel;
class QueryModel;
class ZoomWindow;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QScrollArea;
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

    // Shows the current row of `rows` (none: only what ShowRow is given),
    // from the data files of `data`, which its facts panel shows too.
    StrokePictureView(std::shared_ptr<stroke::DataSet> data, QueryModel* rows, QWidget* parent = nullptr);
    ~StrokePictureView() override;

    // Replaces the reader of the picture file. Takes effect only before the first read.
    void SetPictureLoader(PictureLoader loader);

    // The font of the rows beside the tab: the row's stroke glyphs are
    // shown in it, spaced as there.
    void SetRowFont(const QFont& font);

    // The character a query's rows are shown from (the one just picked in
    // 查字): its first row, where one of the query's first rows is its; empty:
    // the first row, as ever.
    void PreferCharacter(const QString& character);
    QString PreferredCharacter() const;

    // Shows the character of a row as the query made it.
    void ShowRow(const stroke::StrokeRow& row);

    // What the tab shows: the row, the message line ("暂无笔顺图", an
    // explanation of a damaged picture file, or empty), the picture (null when
    // none), the number of small grids and the stroke the big grid writes.
    QString RowText() const { return row_; }
    QString MessageText() const;
    const stroke::CharacterPicture* Picture() const { return picture_; }
    int StepCount() const;
    // The side of the small grids: as large as lets every one show whole.
    int StepSide() const;
    // Whether every small grid shows whole without scrolling.
    bool StepsInView() const;
    // The names under the small grids (empty when the names are unknown).
    QStringList StepNames() const;
    // The numbered names shown in their place for a character without a picture.
    QString StepNameList() const;
    // The facts above the picture; it also names the strokes for others.
    FactsPanel* Facts() const { return facts_; }
    int CurrentStroke() const;
    // How far the big grid's current stroke is drawn along its path (0 to 1).
    double StrokeProgress() const;
    // Moves the big grid on to the start of the next stroke.
    void NextFrame();
    // Moves the animation on by `ms` milliseconds (as its timer does): each
    // stroke grows from its start to its end in a time that follows its
    // length, then rests a moment.
    void Advance(int ms);

    // The controls, as their buttons and keys work them.
    using Speed = picture::StrokeAnimation::Speed;
    void TogglePlaying();
    bool Playing() const;
    void StepBack();     // pauses, then one stroke back
    void StepForward();  // pauses, then one stroke on (to the whole character)
    void Restart();      // from the first stroke, playing
    void ShowStep(int stroke);  // pauses on the step of `stroke` (from 0), as a click on its square does
    void SetSpeed(Speed speed);
    Speed CurrentSpeed() const;
    // Milliseconds a stroke of typical length takes at the current speed.
    int FrameInterval() const;
    // Makes the previous or next row current (the result box's cursor goes along).
    void PreviousCharacter();
    void NextCharacter();

    // The pictures the tab draws from, read now if they were not yet; null
    // when the picture file cannot be read.
    const stroke::StrokePictures* Pictures();

    // Names the strokes of a character of `strokes` strokes for the practice's
    // hints (an empty list when unknown); by default the facts panel's names.
    using StrokeNamer = std::function<QStringList(char32_t character, int strokes)>;
    void SetStrokeNamer(StrokeNamer namer) { namer_ = std::move(namer); }

    // Writing the character shown (only when its picture allows it).
    bool CanPractise() const;
    void StartPractice(practice::Level level);
    void EndPractice();
    bool Practising() const { return practising_; }
    practice::PracticeMode* PracticePage() const { return practice_; }

    // The program's settings, handed down (by default settings of its own,
    // without a file): the radical's colour and the practice's strictness
    // are kept there, and 放大's size.
    void SetSettings(std::shared_ptr<settings::Settings> settings);
    // The strokes of the character's radical in a colour of their own (on by default).
    void ShowRadical(bool shown);
    bool RadicalShown() const { return radicalColour_; }

    // 放大: the character written in a window of its own (null until opened).
    void OpenZoom();
    ZoomWindow* Zoom() const { return zoom_.get(); }
    // The tab's keys, one a line.
    static QString KeyList();

    // Room under the pictures for buttons that act on the character shown.
    QHBoxLayout* BottomBar() const { return bottomBar_; }

signals:
    // 放大 was opened for the first time (Zoom() is made, not yet shown).
    void ZoomMade();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();
    void Rebuild();
    bool EnsurePictures();
    void ShowFrame();
    void StartTimer();
    void FitSteps();
    void UpdateControls();
    QToolButton* AddControl(QHBoxLayout* line, const QString& name, const QString& text, const QString& tip);

    std::shared_ptr<stroke::DataSet> data_;
    QString loadError_;

    // The line shown (the row's text, or the line that is none) and its record.
    void ShowLine(const QString& line, const stroke::StrokeRow* record);

    QPointer<QueryModel> model_;
    QString row_;
    std::optional<stroke::StrokeRow> record_;
    QString shownRow_;
    std::optional<stroke::StrokeRow> shownRecord_;
    bool built_ = false;
    const stroke::CharacterPicture* picture_ = nullptr;
    char32_t character_ = 0;
    bool practising_ = false;
    StrokeNamer namer_;

    QString preferred_;  // without a model
    std::optional<QFont> rowFont_;  // the result box's, once given

    FactsPanel* facts_ = nullptr;
    QLabel* rowChar_ = nullptr;
    QLabel* rowLabel_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* hint_ = nullptr;
    QWidget* topArea_ = nullptr;
    picture::PictureGrid* big_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    picture::StepsPanel* steps_ = nullptr;
    QHBoxLayout* bottomBar_ = nullptr;
    picture::StrokeAnimation* animation_ = nullptr;
    QWidget* controls_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* forwardButton_ = nullptr;
    QToolButton* restartButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QButtonGroup* speeds_ = nullptr;
    practice::PracticeMode* practice_ = nullptr;
    QWidget* startTrace_ = nullptr;
    QWidget* startRecall_ = nullptr;
    QWidget* zoomButton_ = nullptr;
    QToolButton* radicalButton_ = nullptr;
    bool radicalColour_ = true;
    std::shared_ptr<settings::Settings> settings_;
    std::unique_ptr<ZoomWindow> zoom_;
};
