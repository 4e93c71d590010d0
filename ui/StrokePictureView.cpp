#include "StrokePictureView.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "PictureDrawing.h"
#include "stroke/DataFiles.h"
#include "stroke/Lookup.h"

#ifndef VELKORIN_DATA_DIR
#define VELKORIN_DATA_DIR "/usr/local/share/velkorin"
#endif

namespace picture {

// One 田字格 with a character's strokes [0, written), the stroke `current` in
// red, and a stroke number in its corner (none when 0).
class PictureGrid : public QWidget {
public:
    PictureGrid(int side, QWidget* parent) : QWidget(parent) { setFixedSize(side, side); }

    void Set(const stroke::CharacterPicture* picture, int written, int current, bool showRest, int number) {
        picture_ = picture;
        written_ = written;
        current_ = current;
        showRest_ = showRest;
        number_ = number;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF square(0, 0, width(), height());
        DrawGrid(painter, square);
        if (picture_) DrawStrokes(painter, square, *picture_, written_, current_, showRest_);
        if (number_ > 0) {
            QFont font = painter.font();
            font.setPixelSize(std::max(9, height() / 5));
            painter.setFont(font);
            painter.setPen(kCurrent);
            painter.drawText(QRectF(3, 1, width() - 4, height() / 3.0), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(number_));
        }
    }

private:
    const stroke::CharacterPicture* picture_ = nullptr;
    int written_ = 0;
    int current_ = -1;
    bool showRest_ = false;
    int number_ = 0;
};

// The small grids, one per stroke, in rows that wrap at the panel's width.
class StepsPanel : public QWidget {
public:
    static constexpr int kSide = 52;
    static constexpr int kGap = 5;

    explicit StepsPanel(QWidget* parent) : QWidget(parent) {}

    void Set(const stroke::CharacterPicture* picture) {
        qDeleteAll(grids_);
        grids_.clear();
        const int count = picture ? static_cast<int>(picture->strokes.size()) : 0;
        for (int i = 0; i < count; ++i) {
            auto* grid = new PictureGrid(kSide, this);
            grid->Set(picture, i, i, false, i + 1);
            grid->show();
            grids_.push_back(grid);
        }
        Place();
    }
    int Count() const { return static_cast<int>(grids_.size()); }

protected:
    void resizeEvent(QResizeEvent*) override { Place(); }

private:
    void Place() {
        const int columns = std::max(1, (width() - kGap) / (kSide + kGap));
        for (int i = 0; i < Count(); ++i) {
            grids_[static_cast<std::size_t>(i)]->move(kGap + (i % columns) * (kSide + kGap),
                                                      kGap + (i / columns) * (kSide + kGap));
        }
        const int lines = (Count() + columns - 1) / columns;
        setMinimumHeight(kGap + lines * (kSide + kGap));
    }

    std::vector<PictureGrid*> grids_;
};

}  // namespace picture

namespace {

constexpr int kBigSide = 180;
constexpr int kFrameMs = 700;
// The finished character stays this many frames before the loop starts again.
constexpr int kRestFrames = 2;

// The character a row stands for, and the number of stroke glyphs after it.
struct RowParts {
    char32_t character = 0;
    int strokes = 0;
};

RowParts ReadRow(const QString& row) {
    const stroke::StrokeRowParts parts =
        stroke::ReadStrokeRow({reinterpret_cast<const char16_t*>(row.utf16()), static_cast<std::size_t>(row.size())});
    const QList<uint> codes = QStringView(reinterpret_cast<const QChar*>(parts.character.data()),
                                          static_cast<qsizetype>(parts.character.size())).toUcs4();
    return {codes.isEmpty() ? 0 : static_cast<char32_t>(codes.front()), parts.strokes};
}

stroke::StrokePictures LoadShippedPictures() {
    return stroke::StrokePictures::Load(stroke::FindDataFile("strokes.dat", VELKORIN_DATA_DIR));
}

}  // namespace

StrokePictureView::StrokePictureView(QWidget* parent) : QWidget(parent), loader_(LoadShippedPictures) {
    big_ = new picture::PictureGrid(kBigSide, this);
    big_->setObjectName(QStringLiteral("BigGrid"));
    // The row, its character large and its stroke glyphs below.
    rowChar_ = new QLabel(this);
    rowChar_->setObjectName(QStringLiteral("PictureCharacter"));
    rowChar_->setStyleSheet(QStringLiteral("font-size: 48px;"));
    rowLabel_ = new QLabel(this);
    rowLabel_->setObjectName(QStringLiteral("PictureRow"));
    rowLabel_->setWordWrap(true);
    rowLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rowLabel_->setStyleSheet(QStringLiteral("font-size: 16px;"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("PictureMessage"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("font-size: 15px;"));

    auto* side = new QVBoxLayout;
    side->addWidget(rowChar_);
    side->addWidget(rowLabel_);
    side->addWidget(message_);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(big_, 0, Qt::AlignTop);
    top->addLayout(side, 1);

    steps_ = new picture::StepsPanel(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PictureSteps"));
    scroll_->setWidget(steps_);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);

    bottomBar_ = new QHBoxLayout;
    bottomBar_->setContentsMargins(0, 0, 0, 0);
    bottomBar_->addStretch(1);
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(31);
    bottom->setLayout(bottomBar_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(scroll_, 1);
    layout->addWidget(bottom);

    timer_ = new QTimer(this);
    timer_->setInterval(kFrameMs);
    connect(timer_, &QTimer::timeout, this, &StrokePictureView::NextFrame);
}

StrokePictureView::~StrokePictureView() = default;

void StrokePictureView::SetPictureLoader(PictureLoader loader) { loader_ = std::move(loader); }

void StrokePictureView::FollowRows(QPlainTextEdit* rows, QTabWidget* tabs) {
    rows_ = rows;
    tabs_ = tabs;
    connect(rows, &QPlainTextEdit::cursorPositionChanged, this, &StrokePictureView::ScheduleFollow);
    connect(rows, &QPlainTextEdit::textChanged, this, [this] {
        // A new query empties the box first: its rows are shown from the first.
        if (rows_ && rows_->document()->isEmpty()) firstRowFirst_ = true;
        ScheduleFollow();
    });
    rows->viewport()->installEventFilter(this);
    rows->installEventFilter(this);
}

QString StrokePictureView::MessageText() const { return message_->text(); }

int StrokePictureView::StepCount() const { return steps_->Count(); }

void StrokePictureView::ShowRow(const QString& row) {
    row_ = row;
    if (isVisible()) Rebuild();
}

void StrokePictureView::ScheduleFollow() {
    if (followPending_) return;
    followPending_ = true;
    // After the result box has finished its change (a query adds many rows).
    QTimer::singleShot(0, this, &StrokePictureView::Follow);
}

void StrokePictureView::Follow() {
    followPending_ = false;
    if (!rows_) return;
    ShowRow(firstRowFirst_ ? rows_->document()->firstBlock().text() : rows_->textCursor().block().text());
}

bool StrokePictureView::EnsurePictures() {
    if (!loadTried_) {
        loadTried_ = true;
        try {
            pictures_ = loader_();
        } catch (const std::exception& e) {
            loadError_ = QStringLiteral("笔顺图不可用：") + QString::fromUtf8(e.what());
        } catch (...) {
            loadError_ = QStringLiteral("笔顺图不可用：笔顺图文件无法读取");
        }
    }
    return pictures_.has_value();
}

const stroke::StrokePictures* StrokePictureView::Pictures() { return EnsurePictures() ? &*pictures_ : nullptr; }

void StrokePictureView::Rebuild() {
    if (built_ && row_ == shownRow_) return;  // the same row: the loop goes on
    built_ = true;
    shownRow_ = row_;
    picture_ = nullptr;
    frame_ = 0;
    const RowParts parts = ReadRow(row_);
    const bool blank = row_.trimmed().isEmpty();
    rowChar_->setText(blank ? QString() : row_.left(parts.character > 0xFFFF ? 2 : 1));
    rowLabel_->setText(blank ? QString() : row_.mid(parts.character > 0xFFFF ? 2 : 1).trimmed());
    QString message;
    if (parts.character != 0 && !blank) {
        if (!EnsurePictures()) {
            message = loadError_;
        } else {
            // The picture must tell the same strokes as the row.
            picture_ = pictures_->FindAgreeing(parts.character, parts.strokes);
            if (!picture_) message = QStringLiteral("暂无笔顺图");
        }
    }
    message_->setText(message);
    message_->setToolTip(message);
    steps_->Set(picture_);
    scroll_->verticalScrollBar()->setValue(0);
    big_->Set(picture_, 0, 0, true, 0);
    if (picture_ && isVisible()) {
        timer_->start();
    } else {
        timer_->stop();
    }
}

void StrokePictureView::NextFrame() {
    if (!picture_) return;
    const int count = static_cast<int>(picture_->strokes.size());
    frame_ = (frame_ + 1) % (count + kRestFrames);
    if (frame_ < count) {
        big_->Set(picture_, frame_, frame_, true, 0);  // strokes so far, the next in red
    } else {
        big_->Set(picture_, count, -1, false, 0);  // the finished character rests a moment
    }
}

void StrokePictureView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    try {
        if (rows_) {
            Follow();
        } else {
            Rebuild();
        }
        if (picture_) timer_->start();
    } catch (...) {
        // A picture that cannot be shown leaves the tab empty.
    }
}

void StrokePictureView::hideEvent(QHideEvent* event) {
    timer_->stop();
    QWidget::hideEvent(event);
}

bool StrokePictureView::eventFilter(QObject* watched, QEvent* event) {
    // Only the user's keys and clicks matter here; other events also come
    // while the result box is being destroyed, when it must not be touched.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) {
        return QWidget::eventFilter(watched, event);
    }
    if (!rows_) return QWidget::eventFilter(watched, event);
    const bool onBox = watched == rows_.data();
    const bool onViewport = watched == rows_->viewport();
    // The user moves the cursor: from now on the tab follows it.
    if (firstRowFirst_ && onBox && type == QEvent::KeyPress) {
        firstRowFirst_ = false;
        // The arrow keys move on from the row shown; typing stays where the cursor is.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            rows_->moveCursor(QTextCursor::Start);
        }
    }
    if (onViewport && type == QEvent::MouseButtonPress) firstRowFirst_ = false;
    if (onViewport && type == QEvent::MouseButtonDblClick) {
        try {
            // The cursor goes to the row first: the tab follows the cursor's row.
            firstRowFirst_ = false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            rows_->setTextCursor(rows_->cursorForPosition(mouse->position().toPoint()));
            row_ = rows_->textCursor().block().text();
            if (tabs_) tabs_->setCurrentWidget(this);
            Rebuild();
        } catch (...) {
            // The tab keeps what it showed.
        }
    }
    return QWidget::eventFilter(watched, event);
}
