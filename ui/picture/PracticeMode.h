#pragma once
// Writing a character yourself, on the 笔顺图 tab: the learner draws each
// stroke in a large 田字格 with the mouse, a pen or a finger. A stroke that
// matches the expected one is drawn in from the picture; a wrong one flashes
// red and vanishes, and one short line says what was wrong (方向反了,
// 位置偏了, 少了钩 ...). 提示 (or three misses on a stroke) draws the expected
// stroke along its path in the hint colour, with the stroke's name where it
// is known. Two levels: 描红 with the character's outline shown, 默写
// without; three strictnesses (宽松 / 标准 / 严格), kept in the program's
// settings. At the end: the strokes, the mistakes and the strokes that
// needed a hint (全部写对 when every stroke was right the first time), and
// "再写一遍". A right stroke is praised (对了！), one written before its turn
// is told which stroke comes now, and 宽松 says when it fills in a hook or
// turn the learner left out.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "InkPad.h"
#include "Settings.h"
#include "stroke/StrokePractice.h"
#include "stroke/StrokePictures.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace practice {

enum class Level {
    Trace,   // 描红: the character's outline shown
    Recall,  // 默写: an empty square
};

// A practice of a character that has ended: what the learner's history keeps.
struct PracticeResult {
    QString character;
    Level level = Level::Trace;
    stroke::Strictness strictness = stroke::Strictness::Standard;
    int strokes = 0;
    int mistakes = 0;
    std::vector<stroke::StrokePractice::Miss> misses;  // each miss: the stroke and what was wrong
    std::vector<int> hinted;                           // the strokes (from 0) that needed a hint
};

// The square the learner writes in.
class WritingPad : public InkPad {
    Q_OBJECT

public:
    explicit WritingPad(QWidget* parent = nullptr);

    // A new character (its picture outlives the pad's use of it).
    void Start(const stroke::CharacterPicture* picture, Level level);
    void SetLevel(Level level);
    void Restart();

    void SetStrictness(stroke::Strictness strictness);
    // The pad takes all the room its layout gives it (its square centred in
    // it) in place of its fixed size.
    void SetFlexible();

    const stroke::StrokePractice* Practice() const { return practice_ ? &*practice_ : nullptr; }
    // A missed stroke is showing (it vanishes after a moment).
    bool Flashing() const { return !missed_.empty(); }
    // The expected stroke is drawn along its path, again and again, until it is written.
    bool Hinting() const { return hinting_; }
    void ShowHint();
    // How far the hinted stroke is drawn (0 to 1).
    double HintProgress() const { return hintProgress_; }
    // The last stroke drawn was the expected one.
    bool JustMatched() const { return justMatched_; }
    // What 宽松 filled in of the stroke just matched: MissingHook or
    // MissingTurn where the learner left it out, else None.
    stroke::StrokeFault FilledIn() const { return filledIn_; }

signals:
    // After each drawn stroke is judged (and when the character starts again).
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool Accepts() const override { return practice_ && !practice_->Done(); }
    void StrokeBegun() override;
    void StrokeFinished(std::vector<QPointF> points) override;

private:
    void StopHint();
    void HintTick();

    const stroke::CharacterPicture* picture_ = nullptr;
    std::optional<stroke::StrokePractice> practice_;
    Level level_ = Level::Trace;
    std::vector<QPointF> missed_;   // the last missed stroke, while it flashes
    QTimer* flash_ = nullptr;
    QTimer* hint_ = nullptr;
    bool hinting_ = false;
    double hintProgress_ = 0;
    int hintElapsed_ = 0;
    bool justMatched_ = false;
    stroke::StrokeFault filledIn_ = stroke::StrokeFault::None;
    stroke::Strictness strictness_ = stroke::Strictness::Standard;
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

    // The strictness of the checking; a change is a new attempt and is kept
    // in the settings (by default settings of its own, without a file).
    void SetStrictness(stroke::Strictness strictness);
    stroke::Strictness CurrentStrictness() const { return strictness_; }
    // The program's settings, handed down: the strictness kept there.
    void SetSettings(std::shared_ptr<settings::Settings> settings);

    // The keys of the mode, one a line ("D  描红" ...).
    static QString KeyList();

    // Whether a picture can be practised (it has a median for each stroke).
    static bool CanPractise(const stroke::CharacterPicture* picture);

signals:
    // The learner leaves the mode ("返回", Escape).
    void Closed();
    // The character has been written to its last stroke (once an attempt).
    void Finished(const practice::PracticeResult& result);
    // A new attempt begins (a character, a level, a strictness, 再写一遍).
    void AttemptStarted(practice::Level level);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowProgress();

    WritingPad* pad_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* trace_ = nullptr;
    QPushButton* recall_ = nullptr;
    QPushButton* again_ = nullptr;
    QPushButton* hintButton_ = nullptr;
    QComboBox* strictnessBox_ = nullptr;
    std::shared_ptr<settings::Settings> settings_;
    stroke::Strictness strictness_ = stroke::Strictness::Standard;
    QString character_;
    QStringList names_;
    Level level_ = Level::Trace;
    bool finished_ = false;  // Finished() was emitted for this attempt
};

}  // namespace practice
