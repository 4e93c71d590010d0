#pragma once
// Writing a character yourself, on the 笔顺图 tab: the learner draws each
// stroke in a large 田字格 with the mouse, a pen or a finger. A stroke that
// matches the expected one is drawn in from the picture; a wrong one flashes
// red and vanishes; after three misses on a stroke its outline blinks as a
// hint (with the stroke's name where it is known). Two levels: 描红 with the
// character's outline shown, 默写 without. At the end: the strokes, the
// mistakes and the strokes that needed a hint, and "再写一遍".

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "stroke/StrokeMatcher.h"
#include "stroke/StrokePictures.h"

class QLabel;
class QPushButton;
class QTimer;

namespace practice {

enum class Level {
    Trace,   // 描红: the character's outline shown
    Recall,  // 默写: an empty square
};

// The square the learner writes in.
class WritingPad : public QWidget {
    Q_OBJECT

public:
    explicit WritingPad(QWidget* parent = nullptr);

    // A new character (its picture outlives the pad's use of it).
    void Start(const stroke::CharacterPicture* picture, Level level);
    void SetLevel(Level level);
    void Restart();

    const stroke::StrokePractice* Practice() const { return practice_ ? &*practice_ : nullptr; }
    // A missed stroke is showing (it vanishes after a moment).
    bool Flashing() const { return !missed_.empty(); }
    // The expected stroke's outline blinks.
    bool Hinting() const { return practice_ && practice_->HintCurrent(); }

signals:
    // After each drawn stroke is judged (and when the character starts again).
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
#if QT_CONFIG(tabletevent)  // a Qt built without tablet input has no pen events (mouse and touch remain)
    void tabletEvent(QTabletEvent* event) override;
#endif
    bool event(QEvent* event) override;

private:
    void Begin(QPointF at);
    void Extend(QPointF at);
    void Finish();
    void UpdateBlinking();
    QRectF Square() const;

    const stroke::CharacterPicture* picture_ = nullptr;
    std::optional<stroke::StrokePractice> practice_;
    Level level_ = Level::Trace;
    std::vector<QPointF> drawing_;  // the stroke being drawn, in widget pixels
    bool pressed_ = false;
    std::vector<QPointF> missed_;   // the last missed stroke, while it flashes
    QTimer* flash_ = nullptr;
    QTimer* blink_ = nullptr;
    bool blinkOn_ = true;
};

// The practice page: the pad, the level, what the learner has done so far,
// and its buttons.
class PracticeMode : public QWidget {
    Q_OBJECT

public:
    explicit PracticeMode(QWidget* parent = nullptr);

    // Starts writing the character `character` of `picture`; `strokeNames`
    // names each stroke (empty when unknown).
    void Start(const stroke::CharacterPicture* picture, const QString& character, const QStringList& strokeNames,
               Level level);
    void SetLevel(Level level);
    Level CurrentLevel() const { return level_; }
    void Restart();

    WritingPad* Pad() const { return pad_; }
    QString StatusText() const;

    // Whether a picture can be practised (it has a median for each stroke).
    static bool CanPractise(const stroke::CharacterPicture* picture);

signals:
    // The learner leaves the mode ("返回", Escape).
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowProgress();

    WritingPad* pad_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* trace_ = nullptr;
    QPushButton* recall_ = nullptr;
    QPushButton* again_ = nullptr;
    QString character_;
    QStringList names_;
    Level level_ = Level::Trace;
};

}  // namespace practice
