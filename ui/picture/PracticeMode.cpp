/*
 * Lets a learner write a character stroke by stroke and tells them how each stroke went.
 * WritingPad converts a finished stroke to the picture's coordinates, submits it to its
 * StrokePractice and keeps what the screen needs: missed ink, praise and the hint's animation. It
 * then emits Changed, and PracticeMode::ShowProgress rebuilds the whole status line from the pad's
 * state. PracticeMode owns the buttons, keys, settings and stroke names, and passes level and
 * strictness down to the pad. Its own fields must be set before the pad is started or restarted,
 * because Changed arrives during that call.
 */
#include "PracticeMode.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QBoxLayout>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "PictureDrawing.h"

namespace practice {

namespace {

constexpr int kPadSide = 260;  // leaves room for two lines of text under it on the tab
constexpr int kFlashMs = 450;  // a missed stroke shows this long
constexpr int kHintTickMs = 30;
constexpr int kHintMsPerUnit = 2;  // the hinted stroke grows this many ms per unit of the 1024 box
// Keeps the hint for a very short stroke from being over before it is seen.
constexpr int kHintLeastMs = 500;
constexpr int kHintRestMs = 700;   // whole, before it is drawn again
const QColor kDrawing{0x33, 0x33, 0x33};

// What was wrong with a missed stroke, in one short line; `name` (may be
// empty) is the expected stroke's name, which tells a hook from a rising end.
QString FaultText(stroke::StrokeFault fault, const QString& name) {
    using F = stroke::StrokeFault;
    switch (fault) {
        case F::Reversed: return QStringLiteral("方向反了。");
        case F::TooEarly: return QStringLiteral("这一笔要后写。");
        case F::Misplaced: return QStringLiteral("位置偏了。");
        case F::MissingHook: return name.endsWith(QStringLiteral("提")) ? QStringLiteral("少了提。") : QStringLiteral("少了钩。");
        case F::ExtraHook: return QStringLiteral("多了钩。");
        case F::MissingTurn: return QStringLiteral("少了折。");
        case F::ExtraTurn: return QStringLiteral("多了折。");
        case F::TooShort: return QStringLiteral("写短了。");
        case F::TooLong: return QStringLiteral("写长了。");
        case F::None:
        case F::WrongShape: break;
    }
    // None and WrongShape leave the switch and share this general message.
    return QStringLiteral("这一笔不对，再写一次。");
}

// Qt may wrap Chinese after any character: a word joiner between the last
// characters of each sentence keeps one from standing on a line alone.
constexpr QChar kJoiner(0x2060);

// Adds invisible joiners for the label's sake only; StatusText takes them out again. Commas are
// not in the list of marks, so a clause ending in one may still be split.
QString KeepEndsTogether(const QString& text) {
    constexpr int kKept = 3;  // the characters a sentence's last line holds at least
    QString out;
    // At most one joiner follows each character, so twice the length is enough.
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Near a sentence's end this character is joined to the next (a
        // space there does not break either).
        qsizetype end = i + 1;
        while (end < text.size() && !QStringLiteral("。！；：").contains(text[end])) ++end;
        // In 这一笔要后写。 the mark is at index 6, so the characters at 3, 4 and 5 (要, 后, 写) each get a
        // joiner and the last four signs stay on one line. The text's very last character has
        // nothing to be joined to.
        const bool joined = i + 1 < text.size() && end - i <= kKept;
        out += joined && text[i] == u' ' ? QChar(QChar::Nbsp) : text[i];
        if (joined) out += kJoiner;
    }
    return out;
}

// Strokes are counted from 0 inside the program and from 1 for the reader: 0 and 2 become 1、3.
QString StrokeList(const std::vector<int>& strokes) {
    QStringList numbers;
    for (const int s : strokes) numbers << QString::number(s + 1);
    return numbers.join(QStringLiteral("、"));
}

}  // namespace

WritingPad::WritingPad(QWidget* parent) : InkPad(parent) {
    setObjectName(QStringLiteral("WritingPad"));
    setFixedSize(kPadSide, kPadSide);
    flash_ = new QTimer(this);
    flash_->setSingleShot(true);
    flash_->setInterval(kFlashMs);
    // Only the red ink goes. Changed is not emitted, so the message about the fault stays in the
    // status line until something else changes.
    connect(flash_, &QTimer::timeout, this, [this] {
        missed_.clear();
        update();
    });
    hint_ = new QTimer(this);
    hint_->setInterval(kHintTickMs);
    connect(hint_, &QTimer::timeout, this, &WritingPad::HintTick);
}

// Kept in strictness_ as well, because Start builds each new practice with it.
void WritingPad::SetStrictness(stroke::Strictness strictness) {
    strictness_ = strictness;
    if (practice_) practice_->SetStrictness(strictness);
}

void WritingPad::ShowHint() {
    if (!practice_ || practice_->Done()) return;
    // Recorded as soon as the hint is asked for, so the final report lists the stroke even if the
    // learner writes it before the animation ends.
    practice_->MarkHinted();
    hinting_ = true;
    hintElapsed_ = 0;
    hintProgress_ = 0;
    hint_->start();
    update();
    emit Changed();
}

// Neither repaints nor emits Changed; Restart and StrokeFinished do both after calling it.
void WritingPad::StopHint() {
    hinting_ = false;
    hint_->stop();
    hintProgress_ = 0;
}

// Plays the hint in a loop: the stroke grows, rests whole, then starts again. The time follows the
// median's length, so long strokes are not rushed.
void WritingPad::HintTick() {
    if (!hinting_ || !practice_ || practice_->Done()) return StopHint();
    const auto& median = picture_->medians[static_cast<std::size_t>(practice_->Current())];
    const int drawMs = std::max(kHintLeastMs, static_cast<int>(picture::MedianLength(median) * kHintMsPerUnit));
    // A median of 600 units takes 1200 ms to draw and the loop lasts 1900 ms. From 1200 on the
    // progress is held at 1, and at 1890 the next tick wraps round to 20.
    hintElapsed_ = (hintElapsed_ + kHintTickMs) % (drawMs + kHintRestMs);
    hintProgress_ = std::min(1.0, static_cast<double>(hintElapsed_) / drawMs);
    update();
}

// The pad keeps the pointer and does not copy the picture, so the picture must outlive its use
// here. Null leaves practice_ empty, and the Changed from Restart still goes out so that the
// status can say so.
void WritingPad::Start(const stroke::CharacterPicture* picture, Level level) {
    picture_ = picture;
    level_ = level;
    practice_.reset();
    if (picture) practice_.emplace(picture->medians, strictness_);
    Restart();
}

// Changes only how the pad is painted; the strokes written so far stay. Starting afresh is left to
// PracticeMode::SetLevel.
void WritingPad::SetLevel(Level level) {
    level_ = level;
    update();
}

void WritingPad::Restart() {
    if (practice_) practice_->Restart();
    justMatched_ = false;
    filledIn_ = stroke::StrokeFault::None;
    // A stroke still under the pen belongs to the old attempt and must not be submitted to the new
    // one.
    CancelDrawing();
    missed_.clear();
    flash_->stop();
    StopHint();
    update();
    emit Changed();
}

// Undoes the fixed size set in the constructor and hands the spare room to the pad. It has an
// effect on the layout only once the pad has been placed in one, since it searches the parent's
// layout for the line holding it.
void WritingPad::SetFlexible() {
    setMinimumSize(kPadSide, kPadSide);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (auto* box = parentWidget() ? parentWidget()->layout() : nullptr) {
        // The pad's line of the page gets the height too.
        for (int i = 0; i < box->count(); ++i) {
            QLayout* line = box->itemAt(i)->layout();
            const bool mine = line && line->indexOf(this) >= 0;
            if (mine) {
                // An aligned widget keeps its preferred size inside its cell; clearing the
                // alignment lets the pad fill it.
                line->setAlignment(this, Qt::Alignment());
                // This cast and the one below rely on the page and its lines being box layouts, as
                // PracticeMode's constructor builds them. Another kind of layout would need its
                // own handling.
                auto* row = static_cast<QBoxLayout*>(line);
                for (int k = 0; k < row->count(); ++k) row->setStretch(k, row->itemAt(k)->widget() == this ? 1 : 0);
            }
            static_cast<QBoxLayout*>(box)->setStretch(i, mine ? 1 : 0);
        }
    }
    updateGeometry();
}

void WritingPad::StrokeBegun() {
    // A new stroke ends the flash of the last one, and its praise.
    justMatched_ = false;
    filledIn_ = stroke::StrokeFault::None;
    missed_.clear();
    flash_->stop();
}

// Two forms of the stroke are in use: drawn, in the picture's box, is what gets judged, while
// points stays in the pad's coordinates so that missed ink reappears exactly where it was written.
void WritingPad::StrokeFinished(std::vector<QPointF> points) {
    std::vector<stroke::DrawnPoint> drawn;
    drawn.reserve(points.size());
    for (const QPointF& p : points) {
        const QPointF inBox = ToBox(p);
        drawn.push_back({inBox.x(), inBox.y()});
    }
    justMatched_ = false;
    filledIn_ = stroke::StrokeFault::None;
    switch (practice_->Submit(drawn)) {
        case stroke::StrokePractice::Outcome::Missed:
            missed_ = std::move(points);
            flash_->start();
            // After three misses the stroke shows itself.
            if (practice_->HintCurrent() && !hinting_) {
                // ShowHint repaints and emits Changed itself, so returning here avoids announcing
                // the same miss twice.
                ShowHint();
                return;
            }
            break;
        case stroke::StrokePractice::Outcome::Matched: {
            // The hint belonged to the stroke just written; left running, it would go on to show
            // the next one unasked.
            StopHint();
            justMatched_ = true;
            if (strictness_ == stroke::Strictness::Lenient) {
                // 宽松 takes a stroke without its hook or turn: say what it filled in.
                const auto& median = picture_->medians[static_cast<std::size_t>(practice_->Current() - 1)];
                // Submit has already moved on, so the stroke just written is Current() - 1. It has
                // been accepted either way; this second, stricter look only finds a missing hook
                // or turn to mention.
                const stroke::StrokeFault fault = stroke::FitStroke(drawn, median, stroke::Strictness::Standard).fault;
                if (fault == stroke::StrokeFault::MissingHook || fault == stroke::StrokeFault::MissingTurn) filledIn_ = fault;
            }
            break;
        }
        case stroke::StrokePractice::Outcome::Ignored: break;
    }
    update();
    emit Changed();
}

void WritingPad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF square = Square();
    // Painted from back to front: grid, finished strokes, hint, missed ink, and the line being
    // drawn on top of them all.
    picture::DrawGrid(painter, square);
    if (picture_ && practice_) {
        // The strokes written so far, drawn from the picture; in 描红 the rest
        // in the pale colour; the hinted stroke growing along its path in
        // the hint colour.
        picture::DrawStrokes(painter, square, *picture_,
                             picture::StrokesLook{.written = practice_->Current(), .showRest = level_ == Level::Trace});
        if (hinting_) {
            picture::DrawStroke(painter, square, *picture_, practice_->Current(), hintProgress_, picture::kHint);
            picture::DrawStartMark(painter, square, *picture_, practice_->Current());
        }
    }
    DrawInk(painter, missed_, picture::kCurrent);
    DrawInk(painter, Drawing(), kDrawing);
}

PracticeMode::PracticeMode(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PracticeMode"));
    setFocusPolicy(Qt::StrongFocus);
    pad_ = new WritingPad(this);

    trace_ = new QPushButton(QStringLiteral("描红"), this);
    trace_->setObjectName(QStringLiteral("TraceButton"));
    trace_->setToolTip(QStringLiteral("照着字的轮廓写（D）"));
    recall_ = new QPushButton(QStringLiteral("默写"), this);
    recall_->setObjectName(QStringLiteral("RecallButton"));
    recall_->setToolTip(QStringLiteral("不看轮廓，凭记忆写（M）"));
    auto* levels = new QButtonGroup(this);
    // The group is exclusive, so checking one button releases the other. Without focus of their
    // own the buttons leave the keyboard to PracticeMode, and D, M, H and Home keep working after
    // a click.
    for (QPushButton* button : {trace_, recall_}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        levels->addButton(button);
    }
    again_ = new QPushButton(QStringLiteral("再写一遍"), this);
    again_->setObjectName(QStringLiteral("AgainButton"));
    again_->setToolTip(QStringLiteral("从第一笔重新写（Home）"));
    again_->setFocusPolicy(Qt::NoFocus);
    hintButton_ = new QPushButton(QStringLiteral("提示"), this);
    hintButton_->setObjectName(QStringLiteral("HintButton"));
    hintButton_->setToolTip(QStringLiteral("演示这一笔怎么写（H）"));
    hintButton_->setFocusPolicy(Qt::NoFocus);
    strictnessBox_ = new QComboBox(this);
    strictnessBox_->setObjectName(QStringLiteral("StrictnessBox"));
    // The order must match the values of stroke::Strictness, because the index is cast to it and
    // back.
    strictnessBox_->addItems({QStringLiteral("宽松"), QStringLiteral("标准"), QStringLiteral("严格")});
    strictnessBox_->setToolTip(QStringLiteral("检查笔画的严格程度：宽松不查钩和折，标准查钩、折和位置，严格更严"));
    strictnessBox_->setFocusPolicy(Qt::NoFocus);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("BackButton"));
    back->setToolTip(QStringLiteral("回到笔顺图（Esc）"));
    back->setFocusPolicy(Qt::NoFocus);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("PracticeStatus"));
    status_->setWordWrap(true);
    status_->setStyleSheet(QStringLiteral("font-size: 14px;"));

    auto* side = new QVBoxLayout;
    side->setSpacing(6);
    side->addWidget(trace_);
    side->addWidget(recall_);
    side->addSpacing(10);
    side->addWidget(hintButton_);
    side->addWidget(again_);
    side->addSpacing(10);
    side->addWidget(strictnessBox_);
    side->addStretch(1);
    side->addWidget(back);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(10);
    top->addWidget(pad_, 0, Qt::AlignTop);
    top->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(status_, 1, Qt::AlignTop);

    connect(trace_, &QPushButton::clicked, this, [this] { SetLevel(Level::Trace); });
    connect(recall_, &QPushButton::clicked, this, [this] { SetLevel(Level::Recall); });
    connect(again_, &QPushButton::clicked, this, &PracticeMode::Restart);
    connect(hintButton_, &QPushButton::clicked, pad_, &WritingPad::ShowHint);
    // activated fires only when the user picks an entry, so the setCurrentIndex calls in
    // SetSettings and SetStrictness do not come back here.
    connect(strictnessBox_, &QComboBox::activated, this,
            [this](int index) { SetStrictness(static_cast<stroke::Strictness>(index)); });
    // Gives settings_ an object from the start, since SetStrictness writes through it. The call
    // has to follow the creation of strictnessBox_ and pad_, both of which it sets.
    SetSettings(std::make_shared<settings::Settings>());
    connect(back, &QPushButton::clicked, this, &PracticeMode::Closed);
    connect(pad_, &WritingPad::Changed, this, &PracticeMode::ShowProgress);
}

// An outline and its median are looked up by the same stroke number, so both lists must be equally
// long. A stroke with an empty median would have nothing to be compared with.
bool PracticeMode::CanPractise(const stroke::CharacterPicture* picture) {
    if (!picture || picture->strokes.empty() || picture->medians.size() != picture->strokes.size()) return false;
    for (const auto& median : picture->medians) {
        if (median.empty()) return false;
    }
    return true;
}

// Takes over the stored strictness without writing it back and without starting a new attempt. The
// pointer must not be null.
void PracticeMode::SetSettings(std::shared_ptr<settings::Settings> settings) {
    settings_ = std::move(settings);
    strictness_ = settings_->Strictness();
    strictnessBox_->setCurrentIndex(static_cast<int>(strictness_));
    pad_->SetStrictness(strictness_);
}

void PracticeMode::SetStrictness(stroke::Strictness strictness) {
    // Compared before the field is overwritten. Picking the same entry again therefore neither
    // saves nor throws away the strokes already written.
    const bool changed = strictness != strictness_;
    strictness_ = strictness;
    strictnessBox_->setCurrentIndex(static_cast<int>(strictness));
    pad_->SetStrictness(strictness);
    if (!changed) return;
    settings_->SetStrictness(strictness);
    Restart();  // a new strictness is a new attempt
}

QString PracticeMode::KeyList() {
    return QStringLiteral("写字时（描红、默写）：\nD / M　换成描红 / 默写\nH　提示\nHome　再写一遍\nEsc　返回笔顺图");
}

void PracticeMode::Start(const stroke::CharacterPicture* picture, const QString& character,
                         const QStringList& strokeNames, Level level) {
    character_ = character;
    names_ = strokeNames;
    level_ = level;
    (level == Level::Trace ? trace_ : recall_)->setChecked(true);
    // An unsuitable picture is passed on as null, which ends in the message that the character
    // cannot be practised. The name, stroke names and level are set above because ShowProgress
    // reads them during this call.
    pad_->Start(CanPractise(picture) ? picture : nullptr, level);
    emit AttemptStarted(level_);
}

void PracticeMode::SetLevel(Level level) {
    level_ = level;
    (level == Level::Trace ? trace_ : recall_)->setChecked(true);
    // The pad must know the level before Restart announces the new attempt.
    pad_->SetLevel(level);
    Restart();  // a new level is a new attempt
}

void PracticeMode::Restart() {
    pad_->Restart();
    emit AttemptStarted(level_);
}

QString PracticeMode::StatusText() const {
    return QString(status_->text()).remove(kJoiner).replace(QChar(QChar::Nbsp), u' ');
}

// Builds the line afresh each time, in a fixed order: praise, then either the final report or the
// stroke to write, followed by the last fault and any hint. It runs on every Changed from the pad.
void PracticeMode::ShowProgress() {
    const stroke::StrokePractice* practice = pad_->Practice();
    if (!practice) {
        status_->setText(QStringLiteral("这个字暂时不能练习书写。"));
        return;
    }
    const int count = practice->StrokeCount();
    const int current = practice->Current();
    // Praise for the stroke just written, and what 宽松 filled in of it.
    QString text;
    if (pad_->JustMatched()) {
        // After a match, current already points at the next stroke. The list of names may be empty
        // or short, and then the wording does without a name.
        const QString written = current - 1 < names_.size() ? names_[current - 1] : QString();
        if (pad_->FilledIn() == stroke::StrokeFault::MissingHook) {
            text = written.endsWith(QStringLiteral("提")) ? QStringLiteral("对了！少了提，已经补上。")
                                                          : QStringLiteral("对了！少了钩，已经补上。");
        } else if (pad_->FilledIn() == stroke::StrokeFault::MissingTurn) {
            text = QStringLiteral("对了！少了折，已经补上。");
        } else if (!practice->Done()) {
            text = QStringLiteral("对了！");
        }
    }
    if (practice->Done()) {
        // A hint alone is enough to lose the perfect report, even with no mistakes.
        if (practice->Mistakes() == 0 && practice->HintedStrokes().empty()) {
            text += QStringLiteral("全部写对！%1：共 %2 笔，每一笔都一次写对。").arg(character_).arg(count);
        } else {
            text += QStringLiteral("写完了！%1：共 %2 笔，一次写对 %3 笔，错误 %4 次；")
                        .arg(character_)
                        .arg(count)
                        .arg(practice->RightFirstTime())
                        .arg(practice->Mistakes());
            text += practice->HintedStrokes().empty()
                        ? QStringLiteral("没有用提示。")
                        : QStringLiteral("用了提示的笔画：第 %1 笔。").arg(StrokeList(practice->HintedStrokes()));
        }
        // Changed can arrive again while the character stays finished, so finished_ lets the
        // result out once per attempt. It is set before the signal, in case a receiver causes
        // another update.
        if (!finished_) {
            finished_ = true;
            emit Finished(PracticeResult{character_, level_, strictness_, count, practice->Mistakes(),
                                         practice->Misses(), practice->HintedStrokes()});
        }
    } else {
        // Reached as soon as a restarted practice has strokes left, which readies Finished for the
        // new attempt.
        finished_ = false;
        const QString name = current < names_.size() ? names_[current] : QString();
        // With current 2 of 7 strokes and one mistake this reads 写第 3 笔（共 7 笔），错误 1 次。
        text += QStringLiteral("写第 %1 笔（共 %2 笔）").arg(current + 1).arg(count);
        if (practice->Mistakes() > 0) text += QStringLiteral("，错误 %1 次").arg(practice->Mistakes());
        text += QStringLiteral("。");
        if (pad_->Flashing()) {
            text += FaultText(practice->LastFault(), name);
            // Written before its turn: which stroke comes now.
            if (practice->LastFault() == stroke::StrokeFault::TooEarly) {
                text += name.isEmpty() ? QStringLiteral("先写第 %1 笔。").arg(current + 1)
                                       : QStringLiteral("先写第 %1 笔「%2」。").arg(current + 1).arg(name);
            }
        }
        if (pad_->Hinting()) {
            text += !name.isEmpty() ? QStringLiteral("提示：这一笔是「%1」，看绿色的笔画怎么写。").arg(name)
                                    : QStringLiteral("提示：看绿色的笔画怎么写。");
        } else if (!pad_->Flashing() && !pad_->JustMatched() && current == 0) {
            // The opening instruction appears only before the first stroke, while there is no miss
            // or hint to talk about.
            text += level_ == Level::Trace ? QStringLiteral("照着灰色的字，按笔顺一笔一笔写。")
                                           : QStringLiteral("凭记忆按笔顺一笔一笔写。");
        }
    }
    status_->setText(KeepEndsTogether(text));
}

void PracticeMode::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: emit Closed(); break;
        case Qt::Key_D: SetLevel(Level::Trace); break;
        case Qt::Key_M: SetLevel(Level::Recall); break;
        case Qt::Key_Home: Restart(); break;
        case Qt::Key_H: pad_->ShowHint(); break;
        // The base class ignores the key, so it travels on to the parent widget. The return skips
        // accept() below, which would stop it here.
        default: QWidget::keyPressEvent(event); return;  // Page Up / Down: the tab's
    }
    event->accept();
}

}  // namespace practice
