#include "StrokePictureView.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "FactsPanel.h"
#include "WordList.h"
#include "PictureDrawing.h"
#include "QueryModel.h"
#include "RowLook.h"
#include "ZoomWindow.h"
#include "stroke/StrokeRows.h"


namespace picture {

// One 田字格 with a character's strokes drawn as `look` says, and for a
// numbered square its number in the corner and a mark where its new stroke
// starts (no number when 0). A click on it calls `clicked`, when set.
class PictureGrid : public QWidget {
public:
    PictureGrid(int side, QWidget* parent) : QWidget(parent) { setFixedSize(side, side); }

    void Set(const stroke::CharacterPicture* picture, const StrokesLook& look, int number) {
        picture_ = picture;
        look_ = look;
        number_ = number;
        update();
    }
    const StrokesLook& Look() const { return look_; }
    void OnClick(std::function<void()> clicked) {
        clicked_ = std::move(clicked);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF square(0, 0, width(), height());
        DrawGrid(painter, square);
        if (picture_) DrawStrokes(painter, square, *picture_, look_);
        if (number_ > 0) {
            if (picture_) DrawStartMark(painter, square, *picture_, look_.current);
            QFont font = painter.font();
            font.setPixelSize(std::max(9, height() / 5));
            painter.setFont(font);
            painter.setPen(kCurrent);
            painter.drawText(QRectF(3, 1, width() - 4, height() / 3.0), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(number_));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (clicked_ && event->button() == Qt::LeftButton) {
            clicked_();
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    const stroke::CharacterPicture* picture_ = nullptr;
    StrokesLook look_;
    int number_ = 0;
    std::function<void()> clicked_;
};

// The small grids, one per stroke, in rows that wrap at the panel's width,
// each with the stroke's name under it when the names are known. A character
// without a picture has its strokes' names on numbered lines of text instead.
class StepsPanel : public QWidget {
public:
    static constexpr int kSide = 52;     // a square's side where there is room
    static constexpr int kMinSide = 28;  // the smallest still readable; below it the panel scrolls
    static constexpr int kGap = 5;

    explicit StepsPanel(QWidget* parent) : QWidget(parent) {
        list_ = new QLabel(this);
        list_->setObjectName(QStringLiteral("StepNameList"));
        list_->setTextFormat(Qt::PlainText);
        list_->setWordWrap(true);
        list_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        list_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont font = list_->font();
        font.setPixelSize(15);
        list_->setFont(font);
        list_->hide();
    }

    // Called with the stroke (from 0) of a square the user clicks.
    void OnStepClicked(std::function<void(int)> clicked) { clicked_ = std::move(clicked); }

    // `names`: one a stroke, or empty; `radical`: the radical's strokes in their colour.
    void Set(const stroke::CharacterPicture* picture, const QStringList& names = {}, bool radical = false) {
        qDeleteAll(grids_);
        grids_.clear();
        qDeleteAll(names_);
        names_.clear();
        // Without a picture: "1 横　2 竖　3 提 …", wrapped at the panel's width
        // between strokes only (a no-break space keeps each number with its name).
        QStringList numbered;
        if (!picture) {
            for (qsizetype i = 0; i < names.size(); ++i) {
                numbered << QString::number(i + 1) + QChar(QChar::Nbsp) + names[i];
            }
        }
        list_->setText(numbered.join(QStringLiteral("　")));
        list_->setVisible(!numbered.isEmpty());
        const int count = picture ? static_cast<int>(picture->strokes.size()) : 0;
        const bool named = names.size() == count;
        for (int i = 0; i < count; ++i) {
            auto* grid = new PictureGrid(side_, this);
            grid->Set(picture, StrokesLook{.written = i, .current = i, .radical = radical}, i + 1);
            grid->OnClick([this, i] {
                if (clicked_) clicked_(i);
            });
            grid->show();
            grids_.push_back(grid);
            if (!named) continue;
            grid->setToolTip(QStringLiteral("第 %1 笔 %2").arg(i + 1).arg(names[i]));
            auto* label = new QLabel(names[i], this);
            label->setObjectName(QStringLiteral("StepName"));
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            label->show();
            names_.push_back(label);
        }
        Fit();
    }
    int Count() const { return static_cast<int>(grids_.size()); }
    // The name under each square (empty when the names are unknown).
    QStringList Names() const {
        QStringList out;
        for (const QLabel* label : names_) out << label->text();
        return out;
    }
    // The side of the squares now.
    int Side() const { return side_; }

    // The names of a character without a picture, numbered; empty otherwise.
    QString NameList() const { return list_->isVisible() ? list_->text() : QString(); }

    // The room the panel is shown in (its scroll area's viewport): the
    // squares are made as large as lets every one show whole in it, from
    // kSide down to kMinSide; below that they scroll.
    void SetRoom(QSize room) {
        room_ = room;
        Fit();
    }

    // The squares wrap at the panel's width; the panel is as tall as its
    // lines of squares (the view sizes it so), and its scroll area reaches the last.
    int heightForWidth(int width) const override { return HeightAt(width, side_); }

protected:
    void resizeEvent(QResizeEvent*) override { Place(); }

private:
    static int Columns(int width, int side) { return std::max(1, (width - kGap) / (side + kGap)); }
    // The panel's height with squares of `side` at `width`.
    int HeightAt(int width, int side) const;
    // A name's line under its square, in type that shrinks with the square.
    static int NameHeight(int side) { return std::max(13, side * 18 / kSide); }
    int LineHeight(int side) const { return names_.empty() ? side : side + NameHeight(side); }

    void Fit() {
        int side = kSide;
        if (room_.isValid() && Count() > 0) {
            while (side > kMinSide && HeightAt(room_.width(), side) > room_.height()) --side;
        }
        if (side != side_) {
            side_ = side;
            for (PictureGrid* grid : grids_) grid->setFixedSize(side, side);
        }
        // A long name (横折折折钩) in smaller type, as wide as a square and its gap.
        for (QLabel* label : names_) {
            QFont font = label->font();
            const int length = std::max<int>(1, static_cast<int>(label->text().size()));
            font.setPixelSize(std::clamp((side_ + kGap - 2) / length, 9, std::min(14, NameHeight(side_) - 3)));
            label->setFont(font);
            label->setFixedSize(side_ + kGap - 1, NameHeight(side_));
        }
        Place();
    }

    void Place() {
        if (!list_->isHidden()) {
            const int inner = std::max(1, width() - 2 * kGap);
            list_->setGeometry(kGap, kGap, inner, list_->heightForWidth(inner));
        }
        const int columns = Columns(width(), side_);
        for (int i = 0; i < Count(); ++i) {
            const int x = kGap + (i % columns) * (side_ + kGap), y = kGap + (i / columns) * (LineHeight(side_) + kGap);
            grids_[static_cast<std::size_t>(i)]->move(x, y);
            if (!names_.empty()) names_[static_cast<std::size_t>(i)]->move(x - kGap / 2, y + side_ + 1);
        }
    }

    int side_ = kSide;
    QSize room_;
    friend class ::StrokePictureView;
    std::vector<PictureGrid*> grids_;
    std::vector<QLabel*> names_;
    QLabel* list_ = nullptr;
    std::function<void(int)> clicked_;
};

int StepsPanel::HeightAt(int width, int side) const {
    if (!list_->isHidden()) return 2 * kGap + list_->heightForWidth(std::max(1, width - 2 * kGap));
    const int lines = (Count() + Columns(width, side) - 1) / Columns(width, side);
    return kGap + lines * (LineHeight(side) + kGap);
}

}  // namespace picture

namespace {

constexpr int kBigSide = 180;
constexpr int kSmallestBigSide = 120;  // the big grid yields this much room to a long character's steps

// The character (one code point) a row stands for.
char32_t CodePointOf(const stroke::StrokeRow& row) {
    const QList<uint> codes = QString::fromStdU16String(row.character).toUcs4();
    return codes.isEmpty() ? 0 : static_cast<char32_t>(codes.front());
}

}  // namespace

StrokePictureView::StrokePictureView(std::shared_ptr<stroke::DataSet> data, QueryModel* rows, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), model_(rows) {
    setFocusPolicy(Qt::StrongFocus);  // the controls' keys
    big_ = new picture::PictureGrid(kBigSide, this);
    big_->setObjectName(QStringLiteral("BigGrid"));
    // The row, its character large and its stroke glyphs below, spaced as in the result box.
    rowChar_ = new QLabel(this);
    rowChar_->setObjectName(QStringLiteral("PictureCharacter"));
    rowChar_->setStyleSheet(QStringLiteral("font-size: 48px;"));
    rowLabel_ = new QLabel(this);
    rowLabel_->setObjectName(QStringLiteral("PictureRow"));
    rowLabel_->setWordWrap(true);
    rowLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont rowFont = rowLabel_->font();
    rowFont.setPixelSize(16);
    rowFont.setLetterSpacing(QFont::AbsoluteSpacing, rowlook::kStrokeSpacing);
    rowLabel_->setFont(rowFont);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("PictureMessage"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("font-size: 15px;"));
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("PictureHint"));
    hint_->setStyleSheet(QStringLiteral("font-size: 14px;"));
    hint_->hide();

    // The controls: one line of small buttons under the picture.
    controls_ = new QWidget(this);
    auto* play = new QHBoxLayout(controls_);
    play->setContentsMargins(0, 0, 0, 0);
    play->setSpacing(3);
    restartButton_ = AddControl(play, QStringLiteral("RestartButton"), QString(), QStringLiteral("从第一笔重写（Home）"));
    restartButton_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    backButton_ = AddControl(play, QStringLiteral("StepBackButton"), QString(), QStringLiteral("上一笔（←）"));
    backButton_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    playButton_ = AddControl(play, QStringLiteral("PlayButton"), QString(), QString());
    forwardButton_ = AddControl(play, QStringLiteral("StepForwardButton"), QString(), QStringLiteral("下一笔（→）"));
    forwardButton_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    play->addSpacing(10);
    QHBoxLayout* more = play;
    previousButton_ = AddControl(more, QStringLiteral("PreviousCharacterButton"), QStringLiteral("上一字"),
                                 QStringLiteral("结果中的上一个字（Page Up）"));
    nextButton_ = AddControl(more, QStringLiteral("NextCharacterButton"), QStringLiteral("下一字"),
                             QStringLiteral("结果中的下一个字（Page Down）"));
    more->addSpacing(10);
    speeds_ = new QButtonGroup(this);
    const QString speedNames[] = {QStringLiteral("慢"), QStringLiteral("中"), QStringLiteral("快")};
    const QString speedTips[] = {QStringLiteral("慢速（1）"), QStringLiteral("中速（2）"), QStringLiteral("快速（3）")};
    for (int i = 0; i < 3; ++i) {
        QToolButton* speed = AddControl(more, QStringLiteral("SpeedButton%1").arg(i + 1), speedNames[i], speedTips[i]);
        speed->setCheckable(true);
        speeds_->addButton(speed, i);
    }
    animation_ = new picture::StrokeAnimation(this);
    speeds_->button(static_cast<int>(animation_->CurrentSpeed()))->setChecked(true);
    more->addSpacing(10);
    radicalButton_ = AddControl(more, QStringLiteral("RadicalButton"), QStringLiteral("部首"),
                                QStringLiteral("部首的笔画用蓝色显示（R）"));
    radicalButton_->setCheckable(true);
    radicalButton_->setChecked(radicalColour_);
    connect(radicalButton_, &QToolButton::toggled, this, &StrokePictureView::ShowRadical);
    more->addStretch(1);
    connect(restartButton_, &QToolButton::clicked, this, &StrokePictureView::Restart);
    connect(backButton_, &QToolButton::clicked, this, &StrokePictureView::StepBack);
    connect(playButton_, &QToolButton::clicked, this, &StrokePictureView::TogglePlaying);
    connect(forwardButton_, &QToolButton::clicked, this, &StrokePictureView::StepForward);
    connect(previousButton_, &QToolButton::clicked, this, &StrokePictureView::PreviousCharacter);
    connect(nextButton_, &QToolButton::clicked, this, &StrokePictureView::NextCharacter);
    connect(speeds_, &QButtonGroup::idClicked, this, [this](int id) { SetSpeed(static_cast<Speed>(id)); });

    // Beside the picture: the character's facts, then its row (the character
    // itself large only when no picture shows it), then any message; the
    // numbered squares below get the tab's height.
    facts_ = new FactsPanel(data_, model_, this);
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    side->addWidget(facts_);
    side->addWidget(rowChar_);
    side->addWidget(rowLabel_);
    side->addWidget(message_);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(big_, 0, Qt::AlignTop);
    top->addLayout(side, 1);
    topArea_ = new QWidget(this);
    auto* topLines = new QVBoxLayout(topArea_);
    topLines->setContentsMargins(0, 0, 0, 0);
    topLines->setSpacing(6);
    topLines->addLayout(top);
    topLines->addWidget(facts_->Words());  // the character's common words, the tab's width
    topLines->addWidget(controls_);

    steps_ = new picture::StepsPanel(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PictureSteps"));
    scroll_->setWidget(steps_);
    scroll_->viewport()->installEventFilter(this);  // the squares wrap at its width
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);  // the arrow keys step the picture
    // It yields its room to the row above it (a row of 48 strokes wraps to five lines).
    scroll_->setMinimumHeight(1);

    practice_ = new practice::PracticeMode(this);
    practice_->hide();
    connect(practice_, &practice::PracticeMode::Closed, this, &StrokePictureView::EndPractice);

    bottomBar_ = new QHBoxLayout;
    bottomBar_->setContentsMargins(0, 0, 0, 0);
    auto* startTrace = new QPushButton(QStringLiteral("描红"), this);
    startTrace->setObjectName(QStringLiteral("StartTraceButton"));
    startTrace->setToolTip(QStringLiteral("自己写这个字：照着字的轮廓逐笔写"));
    auto* startRecall = new QPushButton(QStringLiteral("默写"), this);
    startRecall->setObjectName(QStringLiteral("StartRecallButton"));
    startRecall->setToolTip(QStringLiteral("自己写这个字：不看轮廓，凭记忆逐笔写"));
    for (QPushButton* button : {startTrace, startRecall}) {
        button->setFocusPolicy(Qt::NoFocus);
        bottomBar_->addWidget(button);
    }
    connect(startTrace, &QPushButton::clicked, this, [this] { StartPractice(practice::Level::Trace); });
    connect(startRecall, &QPushButton::clicked, this, [this] { StartPractice(practice::Level::Recall); });
    auto* zoom = new QPushButton(QStringLiteral("放大"), this);
    zoom->setObjectName(QStringLiteral("ZoomButton"));
    zoom->setToolTip(QStringLiteral("在一个可放大的窗口里写这个字（Z）"));
    zoom->setFocusPolicy(Qt::NoFocus);
    bottomBar_->addWidget(zoom);
    connect(zoom, &QPushButton::clicked, this, &StrokePictureView::OpenZoom);
    auto* keys = new QToolButton(this);
    keys->setObjectName(QStringLiteral("KeysButton"));
    keys->setText(QStringLiteral("按键"));
    keys->setFocusPolicy(Qt::NoFocus);
    keys->setToolTip(KeyList());
    bottomBar_->addWidget(keys);
    connect(keys, &QToolButton::clicked, this,
            [this, keys] { QToolTip::showText(keys->mapToGlobal(QPoint(0, keys->height())), KeyList(), keys); });
    startTrace_ = startTrace;
    startRecall_ = startRecall;
    zoomButton_ = zoom;
    bottomBar_->addStretch(1);
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(31);
    bottom->setLayout(bottomBar_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->setSpacing(6);
    // The practice's hints name the strokes as the squares do.
    namer_ = [this](char32_t character, int strokes) { return facts_->StrokeNames(character, strokes); };
    layout->addWidget(hint_);
    layout->addWidget(topArea_);
    layout->addWidget(practice_, 1);
    layout->addWidget(scroll_, 1);
    layout->addWidget(bottom);

    connect(animation_, &picture::StrokeAnimation::Changed, this, &StrokePictureView::ShowFrame);
    steps_->OnStepClicked([this](int stroke) { ShowStep(stroke); });
    UpdateControls();
    SetSettings(std::make_shared<settings::Settings>());
    if (model_) connect(model_, &QueryModel::CurrentChanged, this, &StrokePictureView::Follow);
}

StrokePictureView::~StrokePictureView() = default;

QToolButton* StrokePictureView::AddControl(QHBoxLayout* line, const QString& name, const QString& text,
                                           const QString& tip) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);  // the keys stay with the tab
    button->setAutoRaise(false);
    button->setMinimumSize(26, 24);
    line->addWidget(button);
    return button;
}

void StrokePictureView::SetPictureLoader(PictureLoader loader) { data_->SetPicturesLoader(std::move(loader)); }

void StrokePictureView::SetRowFont(const QFont& font) {
    rowFont_ = font;
    built_ = false;  // the row is shown again in it
    if (isVisible()) Rebuild();
}

void StrokePictureView::PreferCharacter(const QString& character) {
    if (model_) {
        model_->PreferCharacter(character);
    } else {
        preferred_ = character;
    }
}

QString StrokePictureView::PreferredCharacter() const { return model_ ? model_->PreferredCharacter() : preferred_; }

QString StrokePictureView::MessageText() const { return hint_->isVisible() ? hint_->text() : message_->text(); }

int StrokePictureView::StepCount() const { return steps_->Count(); }
int StrokePictureView::StepSide() const { return steps_->Side(); }
bool StrokePictureView::StepsInView() const { return steps_->height() <= scroll_->viewport()->height(); }

QStringList StrokePictureView::StepNames() const { return steps_->Names(); }
QString StrokePictureView::StepNameList() const { return steps_->NameList(); }

void StrokePictureView::ShowRow(const stroke::StrokeRow& row) {
    ShowLine(QString::fromStdU16String(stroke::FormatStrokeRow(row)), &row);
}

void StrokePictureView::ShowLine(const QString& line, const stroke::StrokeRow* record) {
    row_ = line;
    record_ = record ? std::optional<stroke::StrokeRow>(*record) : std::nullopt;
    if (isVisible()) Rebuild();
}

void StrokePictureView::Follow() {
    if (model_) ShowLine(model_->CurrentLine(), model_->CurrentRecord());
}

void StrokePictureView::PreviousCharacter() {
    if (model_) model_->Step(-1);
}

void StrokePictureView::NextCharacter() {
    if (model_) model_->Step(1);
}

bool StrokePictureView::EnsurePictures() {
    if (data_->Pictures()) return true;
    loadError_ = QStringLiteral("笔顺图不可用：") + QString::fromUtf8(data_->PicturesError());
    return false;
}

const stroke::StrokePictures* StrokePictureView::Pictures() { return EnsurePictures() ? data_->Pictures() : nullptr; }

void StrokePictureView::Rebuild() {
    if (built_ && row_ == shownRow_ && record_ == shownRecord_) return;  // the same row: the loop goes on
    built_ = true;
    shownRow_ = row_;
    shownRecord_ = record_;
    // Another character: practice goes on in the same level where it can.
    const bool wasPractising = practising_;
    const practice::Level practisedLevel = practice_->CurrentLevel();
    if (practising_) EndPractice();
    picture_ = nullptr;
    const bool isRow = record_.has_value();
    const int strokes = isRow ? record_->StrokeCount() : 0;
    const bool blank = row_.trimmed().isEmpty();
    const bool empty = !model_ || model_->Count() == 0;
    character_ = isRow ? CodePointOf(*record_) : 0;
    // A line that is not a row: a hint on one line, and no picture.
    if (!isRow) {
        hint_->setText(empty && blank ? QStringLiteral("输入汉字并查询后，这里逐笔显示结果中的字。")
                                      : QStringLiteral("这一行不是笔顺行：请在结果框中点选一个字的行。"));
    }
    hint_->setVisible(!isRow);
    topArea_->setVisible(isRow);
    scroll_->setVisible(isRow);
    if (rowFont_) {
        // The stroke glyphs in the result box's font and spacing.
        QFont rowFont = *rowFont_;
        rowFont.setLetterSpacing(QFont::AbsoluteSpacing, rowlook::kStrokeSpacing);
        if (rowLabel_->font() != rowFont) rowLabel_->setFont(rowFont);
    }
    const QString character = isRow ? QString::fromStdU16String(record_->character) : QString();
    rowChar_->setText(character);
    // A row longer than the shipped table's longest (48 strokes) would push
    // the controls off the tab: its first strokes stand for it, the whole row
    // in the tooltip (the squares below show every stroke).
    QString glyphs = isRow ? row_.mid(character.size()).trimmed() : QString();
    constexpr qsizetype kRowShown = 48;
    rowLabel_->setToolTip(glyphs.size() > kRowShown ? glyphs : QString());
    if (glyphs.size() > kRowShown) glyphs = glyphs.left(kRowShown - 1) + QStringLiteral("…");
    rowLabel_->setText(glyphs);
    QString message;
    if (isRow) {
        if (!EnsurePictures()) {
            message = loadError_;
        } else {
            // The picture must tell the same strokes as the row.
            picture_ = data_->Pictures()->FindAgreeing(character_, strokes);
            // A record found damaged when it was first read: said as a file that cannot be read.
            const std::string fault = picture_ ? std::string() : data_->Pictures()->Fault(character_);
            if (!picture_) message = fault.empty() ? QStringLiteral("暂无笔顺图") : QStringLiteral("笔顺图不可用：") + QString::fromUtf8(fault);
        }
    }
    message_->setText(message);
    message_->setToolTip(message);
    rowChar_->setVisible(picture_ == nullptr);
    if (isRow) facts_->ShowCharacter(character_, strokes);
    // The names under the squares; without a picture, the standard's names alone, as a list.
    steps_->Set(picture_,
                !isRow     ? QStringList()
                : picture_ ? facts_->StrokeNames(character_, strokes)
                           : facts_->FormStrokeNames(character_, strokes),
                radicalColour_);
    FitSteps();
    scroll_->verticalScrollBar()->setValue(0);
    animation_->SetPicture(picture_);
    UpdateControls();
    StartTimer();
    if (wasPractising && CanPractise()) StartPractice(practisedLevel);
}

void StrokePictureView::ShowFrame() {
    picture::StrokesLook look = animation_->Look();
    look.radical = radicalColour_;
    big_->Set(picture_, look, 0);
}

void StrokePictureView::SetSettings(std::shared_ptr<settings::Settings> settings) {
    settings_ = std::move(settings);
    radicalColour_ = settings_->RadicalColour();
    practice_->SetSettings(settings_);
    radicalButton_->setChecked(radicalColour_);
    ShowRadical(radicalColour_);
}

void StrokePictureView::ShowRadical(bool shown) {
    const bool changed = shown != radicalColour_;
    radicalColour_ = shown;
    radicalButton_->setChecked(shown);
    ShowFrame();
    steps_->Set(picture_, steps_->Names().isEmpty() ? QStringList() : steps_->Names(), radicalColour_);
    FitSteps();
    if (changed) settings_->SetRadicalColour(shown);
}

int StrokePictureView::CurrentStroke() const { return animation_->Frame(); }
double StrokePictureView::StrokeProgress() const { return animation_->Progress(); }
bool StrokePictureView::Playing() const { return animation_->Playing(); }
StrokePictureView::Speed StrokePictureView::CurrentSpeed() const { return animation_->CurrentSpeed(); }
int StrokePictureView::FrameInterval() const { return animation_->FrameInterval(); }
void StrokePictureView::NextFrame() { animation_->NextFrame(); }
void StrokePictureView::Advance(int ms) { animation_->Advance(ms); }

void StrokePictureView::StartTimer() { animation_->SetRunning(isVisible() && !practising_); }

void StrokePictureView::TogglePlaying() {
    animation_->TogglePlaying();
    UpdateControls();
}

void StrokePictureView::ShowStep(int stroke) {
    animation_->ShowStep(stroke);
    UpdateControls();
}

void StrokePictureView::StepBack() {
    animation_->StepBack();
    UpdateControls();
}

void StrokePictureView::StepForward() {
    animation_->StepForward();
    UpdateControls();
}

void StrokePictureView::Restart() {
    animation_->Restart();
    StartTimer();
    UpdateControls();
}

void StrokePictureView::SetSpeed(Speed speed) {
    animation_->SetSpeed(speed);
    if (QAbstractButton* button = speeds_->button(static_cast<int>(speed))) button->setChecked(true);
}

void StrokePictureView::UpdateControls() {
    const bool playing = animation_->Playing();
    playButton_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    playButton_->setToolTip(playing ? QStringLiteral("暂停（空格）") : QStringLiteral("播放（空格）"));
    const bool stepping = picture_ != nullptr;
    startTrace_->setVisible(CanPractise() && !practising_);
    zoomButton_->setVisible(CanPractise());
    startRecall_->setVisible(CanPractise() && !practising_);
    for (QToolButton* button : {playButton_, backButton_, forwardButton_, restartButton_}) button->setEnabled(stepping);
    for (QAbstractButton* button : speeds_->buttons()) button->setEnabled(stepping);
}

QString StrokePictureView::KeyList() {
    // Each key once; where writing gives it another meaning, said beside it.
    return QStringLiteral("空格　播放 / 暂停\n← →　上一笔 / 下一笔\nHome　从第一笔重写（写字时：再写一遍）\n"
                          "1 2 3　慢 / 中 / 快\nR　部首着色\nD / M　描红 / 默写\nZ　放大\n"
                          "Page Up / Page Down　上一字 / 下一字（写字时也一样）\n"
                          "写字时：H　提示，Esc　返回笔顺图");
}

void StrokePictureView::OpenZoom() {
    if (!CanPractise()) return;
    if (!zoom_) {
        zoom_ = std::make_unique<ZoomWindow>(settings_, data_, model_);
        // Moving through the query in 放大 moves the tab, which 放大 then shows.
        connect(zoom_.get(), &ZoomWindow::MoveRequested, this, [this](int direction) {
            if (model_) model_->Step(direction);
            OpenZoom();
        });
        connect(zoom_.get(), &ZoomWindow::CharacterChosen, this, [this](int index) {
            if (model_) model_->Choose(index);
            OpenZoom();
        });
        emit ZoomMade();
    }
    const int strokes = static_cast<int>(picture_->strokes.size());
    zoom_->Facts()->ShowCharacter(character_, strokes);
    // The list 放大 moves through: a long query's first rows.
    constexpr qsizetype kListed = 500;
    QStringList characters;
    int current = 0;
    if (model_) {
        const qsizetype listed = std::min(model_->Count(), kListed);
        for (qsizetype row = 0; row < listed; ++row) {
            characters << QString::fromStdU16String(model_->Rows().At(static_cast<std::size_t>(row)).character);
        }
        if (model_->CurrentRow() >= 0 && model_->CurrentRow() < listed) current = static_cast<int>(model_->CurrentRow());
    }
    zoom_->SetCharacters(characters, current);
    zoom_->Start(picture_, QString::fromUcs4(&character_, 1), namer_ ? namer_(character_, strokes) : QStringList(),
                 practising_ ? practice_->CurrentLevel() : practice::Level::Trace);
    zoom_->show();
    zoom_->raise();
    zoom_->activateWindow();
}

bool StrokePictureView::CanPractise() const { return practice::PracticeMode::CanPractise(picture_); }

void StrokePictureView::StartPractice(practice::Level level) {
    if (!CanPractise()) return;
    practising_ = true;
    StartTimer();
    topArea_->hide();
    scroll_->hide();
    const int strokes = static_cast<int>(picture_->strokes.size());
    const QString character = QString::fromUcs4(&character_, 1);
    practice_->Start(picture_, character, namer_ ? namer_(character_, strokes) : QStringList(), level);
    practice_->show();
    practice_->setFocus();
    UpdateControls();
}

void StrokePictureView::EndPractice() {
    if (!practising_) return;
    practising_ = false;
    practice_->hide();
    topArea_->setVisible(!hint_->isVisible());
    scroll_->setVisible(!hint_->isVisible());
    setFocus();
    StartTimer();
    UpdateControls();
}

void StrokePictureView::keyPressEvent(QKeyEvent* event) {
    // While the learner writes, only the keys that leave the character work.
    if (practising_ && event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Space: TogglePlaying(); break;
        case Qt::Key_Left: StepBack(); break;
        case Qt::Key_Right: StepForward(); break;
        case Qt::Key_Home: Restart(); break;
        case Qt::Key_PageUp: PreviousCharacter(); break;
        case Qt::Key_PageDown: NextCharacter(); break;
        case Qt::Key_1: SetSpeed(Speed::Slow); break;
        case Qt::Key_2: SetSpeed(Speed::Normal); break;
        case Qt::Key_3: SetSpeed(Speed::Fast); break;
        case Qt::Key_Z: OpenZoom(); break;
        case Qt::Key_R: ShowRadical(!radicalColour_); break;
        case Qt::Key_D: StartPractice(practice::Level::Trace); break;
        case Qt::Key_M: StartPractice(practice::Level::Recall); break;
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void StrokePictureView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    try {
        if (model_) {
            model_->SetFollowed();  // the result box marks the row shown
            Follow();
        }
        Rebuild();
        StartTimer();
        if (practising_) {
            practice_->setFocus();
        } else {
            setFocus();  // the controls' keys work at once
        }
    } catch (...) {
        // A picture that cannot be shown leaves the tab empty.
    }
}

void StrokePictureView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    StartTimer();  // hidden: it stops
}

void StrokePictureView::FitSteps() {
    // The room is the scroll area's, less a scroll bar's width: the squares
    // made to fit need none, and those that do not keep room for it.
    QSize room = scroll_->size();
    room.rwidth() -= scroll_->verticalScrollBar()->sizeHint().width();
    // Steps that do not fit at the smallest readable squares take room from
    // the big grid (and give it back when they need less).
    if (scroll_->isVisible() && room.height() > 1) {
        const int short_ = steps_->HeightAt(room.width(), picture::StepsPanel::kMinSide) - room.height();
        const int side = std::clamp(big_->width() - short_, kSmallestBigSide, kBigSide);
        if (side != big_->width()) big_->setFixedSize(side, side);  // the layout sizes the steps again
    }
    steps_->SetRoom(room);
    const int width = scroll_->viewport()->width();
    steps_->resize(width, steps_->heightForWidth(width));
}

bool StrokePictureView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) FitSteps();
    return QWidget::eventFilter(watched, event);
}
