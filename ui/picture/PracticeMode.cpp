#include "PracticeMode.h"

#include <QButtonGroup>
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

#include "PictureDrawing.h"

namespace practice {

namespace {

constexpr int kPadSide = 260;  // leaves room for two lines of text under it on the tab
constexpr int kFlashMs = 450;  // a missed stroke shows this long
constexpr int kBlinkMs = 320;  // the hinted stroke's outline: on, off, on ...
const QColor kDrawing{0x33, 0x33, 0x33};

QString StrokeList(const std::vector<int>& strokes) {
    QStringList numbers;
    for (const int s : strokes) numbers << QString::number(s + 1);
    return numbers.join(QStringLiteral("、"));
}

}  // namespace

WritingPad::WritingPad(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WritingPad"));
    setFixedSize(kPadSide, kPadSide);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
    flash_ = new QTimer(this);
    flash_->setSingleShot(true);
    flash_->setInterval(kFlashMs);
    connect(flash_, &QTimer::timeout, this, [this] {
        missed_.clear();
        update();
    });
    blink_ = new QTimer(this);
    blink_->setInterval(kBlinkMs);
    connect(blink_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        update();
    });
}

void WritingPad::Start(const stroke::CharacterPicture* picture, Level level) {
    picture_ = picture;
    level_ = level;
    practice_.reset();
    if (picture) practice_.emplace(picture->medians);
    Restart();
}

void WritingPad::SetLevel(Level level) {
    level_ = level;
    update();
}

void WritingPad::Restart() {
    if (practice_) practice_->Restart();
    drawing_.clear();
    pressed_ = false;
    missed_.clear();
    flash_->stop();
    UpdateBlinking();
    update();
    emit Changed();
}

QRectF WritingPad::Square() const { return QRectF(0, 0, width(), height()); }

void WritingPad::Begin(QPointF at) {
    if (!practice_ || practice_->Done()) return;
    pressed_ = true;
    drawing_ = {at};
    // A new stroke ends the flash of the last one.
    missed_.clear();
    flash_->stop();
    update();
}

void WritingPad::Extend(QPointF at) {
    if (!pressed_) return;
    if (drawing_.empty() || drawing_.back() != at) drawing_.push_back(at);
    update();
}

void WritingPad::Finish() {
    if (!pressed_) return;
    pressed_ = false;
    const QRectF square = Square();
    std::vector<stroke::DrawnPoint> drawn;
    drawn.reserve(drawing_.size());
    for (const QPointF& p : drawing_) {
        drawn.push_back({(p.x() - square.left()) * stroke::kPictureBox / square.width(),
                         (p.y() - square.top()) * stroke::kPictureBox / square.height()});
    }
    if (practice_->Submit(drawn) == stroke::StrokePractice::Outcome::Missed) {
        missed_ = drawing_;
        flash_->start();
    }
    drawing_.clear();
    UpdateBlinking();
    update();
    emit Changed();
}

void WritingPad::UpdateBlinking() {
    blinkOn_ = true;
    if (Hinting()) {
        if (!blink_->isActive()) blink_->start();
    } else {
        blink_->stop();
    }
}

void WritingPad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF square = Square();
    picture::DrawGrid(painter, square);
    if (picture_ && practice_) {
        // The strokes written so far, drawn from the picture; in 描红 the rest
        // in the pale colour; the hinted stroke in red while its blink is on.
        const int hint = Hinting() && blinkOn_ ? practice_->Current() : -1;
        picture::DrawStrokes(painter, square, *picture_,
                             picture::StrokesLook{.written = practice_->Current(), .current = hint,
                                                  .showRest = level_ == Level::Trace});
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const auto drawPath = [&](const std::vector<QPointF>& points, const QColor& colour) {
        if (points.empty()) return;
        QPen pen(colour, std::max(3.0, square.width() * 0.035), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        if (points.size() == 1) {
            painter.drawPoint(points.front());
            return;
        }
        QPainterPath path(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
        painter.drawPath(path);
    };
    drawPath(missed_, picture::kCurrent);
    drawPath(drawing_, kDrawing);
}

void WritingPad::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Begin(event->position());
}

void WritingPad::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) Extend(event->position());
}

void WritingPad::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Extend(event->position());
        Finish();
    }
}

#if QT_CONFIG(tabletevent)
void WritingPad::tabletEvent(QTabletEvent* event) {
    // The pen's own events: taken here, so that no mouse events are made of them.
    switch (event->type()) {
        case QEvent::TabletPress: Begin(event->position()); break;
        case QEvent::TabletMove: Extend(event->position()); break;
        case QEvent::TabletRelease:
            Extend(event->position());
            Finish();
            break;
        default: return;
    }
    event->accept();
}
#endif

bool WritingPad::event(QEvent* event) {
    // A finger: the first touch point draws.
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (touch->points().isEmpty()) return true;
            const QEventPoint& point = touch->points().front();
            if (event->type() == QEvent::TouchBegin) {
                Begin(point.position());
            } else {
                Extend(point.position());
                if (event->type() == QEvent::TouchEnd) Finish();
            }
            event->accept();
            return true;
        }
        case QEvent::TouchCancel:
            pressed_ = false;
            drawing_.clear();
            update();
            return true;
        default: return QWidget::event(event);
    }
}

PracticeMode::PracticeMode(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PracticeMode"));
    setFocusPolicy(Qt::StrongFocus);
    pad_ = new WritingPad(this);

    trace_ = new QPushButton(QStringLiteral("描红"), this);
    trace_->setObjectName(QStringLiteral("TraceButton"));
    trace_->setToolTip(QStringLiteral("照着字的轮廓写"));
    recall_ = new QPushButton(QStringLiteral("默写"), this);
    recall_->setObjectName(QStringLiteral("RecallButton"));
    recall_->setToolTip(QStringLiteral("不看轮廓，凭记忆写"));
    auto* levels = new QButtonGroup(this);
    for (QPushButton* button : {trace_, recall_}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        levels->addButton(button);
    }
    again_ = new QPushButton(QStringLiteral("再写一遍"), this);
    again_->setObjectName(QStringLiteral("AgainButton"));
    again_->setFocusPolicy(Qt::NoFocus);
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
    side->addWidget(again_);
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
    connect(back, &QPushButton::clicked, this, &PracticeMode::Closed);
    connect(pad_, &WritingPad::Changed, this, &PracticeMode::ShowProgress);
}

bool PracticeMode::CanPractise(const stroke::CharacterPicture* picture) {
    if (!picture || picture->strokes.empty() || picture->medians.size() != picture->strokes.size()) return false;
    for (const auto& median : picture->medians) {
        if (median.empty()) return false;
    }
    return true;
}

void PracticeMode::Start(const stroke::CharacterPicture* picture, const QString& character,
                         const QStringList& strokeNames, Level level) {
    character_ = character;
    names_ = strokeNames;
    level_ = level;
    (level == Level::Trace ? trace_ : recall_)->setChecked(true);
    pad_->Start(CanPractise(picture) ? picture : nullptr, level);
}

void PracticeMode::SetLevel(Level level) {
    level_ = level;
    (level == Level::Trace ? trace_ : recall_)->setChecked(true);
    pad_->SetLevel(level);
    Restart();  // a new level is a new attempt
}

void PracticeMode::Restart() { pad_->Restart(); }

QString PracticeMode::StatusText() const { return status_->text(); }

void PracticeMode::ShowProgress() {
    const stroke::StrokePractice* practice = pad_->Practice();
    if (!practice) {
        status_->setText(QStringLiteral("这个字暂时不能练习书写。"));
        return;
    }
    const int count = practice->StrokeCount();
    QString text;
    if (practice->Done()) {
        text = QStringLiteral("写完了！%1：共 %2 笔，错误 %3 次；").arg(character_).arg(count).arg(practice->Mistakes());
        text += practice->HintedStrokes().empty()
                    ? QStringLiteral("没有用提示。")
                    : QStringLiteral("用了提示的笔画：第 %1 笔。").arg(StrokeList(practice->HintedStrokes()));
    } else {
        const int current = practice->Current();
        text = QStringLiteral("写第 %1 笔（共 %2 笔）").arg(current + 1).arg(count);
        if (practice->Mistakes() > 0) text += QStringLiteral("，错误 %1 次").arg(practice->Mistakes());
        text += QStringLiteral("。");
        if (pad_->Hinting()) {
            text += current < names_.size() ? QStringLiteral("提示：这一笔是「%1」，看闪烁的笔画。").arg(names_[current])
                                             : QStringLiteral("提示：看闪烁的笔画。");
        } else if (pad_->Flashing()) {
            text += QStringLiteral("这一笔不对，再写一次。");
        } else if (current == 0) {
            text += level_ == Level::Trace ? QStringLiteral("照着灰色的字，按笔顺一笔一笔写。")
                                           : QStringLiteral("凭记忆按笔顺一笔一笔写。");
        }
    }
    status_->setText(text);
}

void PracticeMode::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit Closed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace practice
