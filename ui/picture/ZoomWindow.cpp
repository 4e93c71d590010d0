/*
 * Builds the learning window once and reuses it for one character after another. Start hands the
 * same picture to the drawn square, its animation and the practice page. The page's signals come
 * back to HideAnswer, which shows or hides the picture and the steps and starts or stops the
 * animation. A move to another character is only asked for by signal; the window shows the old one
 * until Start is called again. The size is set on construction, the place on the first Start, and
 * both are stored on closing.
 */
#include "ZoomWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "FactsPanel.h"
#include "KeptSize.h"
#include "PictureDrawing.h"
#include "WordList.h"

namespace {

constexpr int kFirstSide = 560;

// The stroke-order picture, as large a square as its room allows.
class ZoomPicture : public QWidget {
public:
    ZoomPicture(picture::StrokeAnimation* animation, QWidget* parent) : QWidget(parent), animation_(animation) {
        setObjectName(QStringLiteral("ZoomPicture"));
        setMinimumSize(160, 160);
        // The layout asks for a height equal to the width, but Preferred lets it give less in a
        // low window; paintEvent then draws a smaller square.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(animation, &picture::StrokeAnimation::Changed, this, qOverload<>(&QWidget::update));
    }
    // Only the pointer is kept, so the picture must live as long as it is shown. Nothing is
    // repainted here: that comes with the animation's Changed or with SetHidden.
    void SetPicture(const stroke::CharacterPicture* picture) { picture_ = picture; }
    // Only the grid, while the learner writes from memory.
    void SetHidden(bool hidden) {
        hidden_ = hidden;
        update();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double side = std::min(width(), height());
        // Centred across and held at the top: a widget 400 wide and 300 high gets a square of 300
        // that starts at x = 50.
        const QRectF square((width() - side) / 2, 0, side, side);
        picture::DrawGrid(painter, square);
        // Before the first Start there is no picture, and the grid stands alone.
        if (picture_ && !hidden_) picture::DrawStrokes(painter, square, *picture_, animation_->Look());
    }

private:
    picture::StrokeAnimation* animation_;
    const stroke::CharacterPicture* picture_ = nullptr;
    bool hidden_ = false;
};

}  // namespace

ZoomWindow::ZoomWindow(std::shared_ptr<settings::Settings> settings, std::shared_ptr<stroke::DataSet> data, QueryModel* rows)
    : QWidget(nullptr, Qt::Window), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("ZoomWindow"));
    // Closing only hides the window, so its children and the character in it are still there when
    // it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    page_ = new practice::PracticeMode(this);
    page_->SetSettings(settings_);
    page_->Pad()->SetFlexible();

    // The picture and its controls on the left, the pad on the right.
    animation_ = new picture::StrokeAnimation(this);
    picture_ = new ZoomPicture(animation_, this);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(3);
    // Makes one button of the control row. The icon counts only when the text is empty, which is
    // why the speed buttons can pass SP_CustomBase. Without a focus policy, a click leaves the
    // keyboard where it was.
    const auto add = [&](const char* name, QStyle::StandardPixmap icon, const QString& text, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        if (text.isEmpty()) {
            button->setIcon(style()->standardIcon(icon));
        } else {
            button->setText(text);
        }
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(26, 24);
        controls->addWidget(button);
        return button;
    };
    using A = picture::StrokeAnimation;
    connect(add("RestartButton", QStyle::SP_MediaSkipBackward, {}, QStringLiteral("从第一笔重写")),
            &QToolButton::clicked, animation_, &A::Restart);
    connect(add("StepBackButton", QStyle::SP_MediaSeekBackward, {}, QStringLiteral("上一笔")), &QToolButton::clicked,
            animation_, &A::StepBack);
    play_ = add("PlayButton", QStyle::SP_MediaPause, {}, QStringLiteral("播放 / 暂停"));
    connect(play_, &QToolButton::clicked, animation_, &A::TogglePlaying);
    connect(add("StepForwardButton", QStyle::SP_MediaSeekForward, {}, QStringLiteral("下一笔")),
            &QToolButton::clicked, animation_, &A::StepForward);
    controls->addSpacing(8);
    const QString speeds[] = {QStringLiteral("慢"), QStringLiteral("中"), QStringLiteral("快")};
    for (int i = 0; i < 3; ++i) {
        // The index is cast to A::Speed, so the captions must stand in the order of that enum's
        // values, counted from 0.
        connect(add("SpeedButton", QStyle::SP_CustomBase, speeds[i], speeds[i] + QStringLiteral("速")),
                &QToolButton::clicked, animation_, [this, i] { animation_->SetSpeed(static_cast<A::Speed>(i)); });
    }
    controls->addStretch(1);
    connect(animation_, &A::Changed, this, [this] {
        play_->setIcon(style()->standardIcon(animation_->Playing() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    });
    // The query's characters: one back, one on, or any from the list.
    auto* walk = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("上一字"), this);
    previous->setObjectName(QStringLiteral("ZoomPreviousButton"));
    previous->setToolTip(QStringLiteral("查询中的上一个字（Page Up）"));
    auto* next = new QPushButton(QStringLiteral("下一字"), this);
    next->setObjectName(QStringLiteral("ZoomNextButton"));
    next->setToolTip(QStringLiteral("查询中的下一个字（Page Down）"));
    characters_ = new QComboBox(this);
    characters_->setObjectName(QStringLiteral("ZoomCharacters"));
    characters_->setToolTip(QStringLiteral("查询中的字"));
    characters_->setMinimumContentsLength(4);
    auto* keys = new QToolButton(this);
    keys->setObjectName(QStringLiteral("ZoomKeysButton"));
    keys->setText(QStringLiteral("按键"));
    keys->setToolTip(KeyList());
    // A combo box with the focus would use Page Up and Page Down itself, and they would not reach
    // keyPressEvent.
    for (QWidget* w : std::initializer_list<QWidget*>{previous, next, characters_, keys}) w->setFocusPolicy(Qt::NoFocus);
    walk->addWidget(previous);
    walk->addWidget(next);
    walk->addWidget(characters_);
    walk->addStretch(1);
    walk->addWidget(keys);
    connect(previous, &QPushButton::clicked, this, [this] { emit MoveRequested(-1); });
    connect(next, &QPushButton::clicked, this, [this] { emit MoveRequested(1); });
    // activated comes only from a choice of the user, not from setCurrentIndex, so SetCharacters
    // does not set off CharacterChosen.
    connect(characters_, &QComboBox::activated, this, &ZoomWindow::CharacterChosen);
    connect(keys, &QToolButton::clicked, this,
            [keys] { QToolTip::showText(keys->mapToGlobal(QPoint(0, keys->height())), KeyList(), keys); });

    // What a learner reads of the character, and every step with its name.
    facts_ = new FactsPanel(std::move(data), rows, this);
    steps_ = new QLabel(this);
    steps_->setObjectName(QStringLiteral("ZoomSteps"));
    steps_->setWordWrap(true);
    steps_->setTextFormat(Qt::PlainText);
    steps_->setStyleSheet(QStringLiteral("font-size: 15px;"));

    auto* left = new QVBoxLayout;
    left->addLayout(walk);
    left->addWidget(picture_);
    left->addLayout(controls);
    left->addWidget(facts_);
    left->addWidget(facts_->Words());
    left->addWidget(steps_);
    left->addStretch(1);
    // SetHistoryBar casts layout() to QVBoxLayout and inserts at its top, so the outermost layout
    // must stay a vertical one.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    auto* layout = new QHBoxLayout;
    layout->setSpacing(12);
    outer->addLayout(layout, 1);
    // The pad is what the window is for: it takes two thirds of the width.
    layout->addLayout(left, 1);
    layout->addWidget(page_, 2);
    connect(page_, &practice::PracticeMode::Closed, this, &QWidget::close);
    // 默写 is writing from memory: the answer beside the pad waits until the
    // character is written.
    connect(page_, &practice::PracticeMode::AttemptStarted, this,
            [this](practice::Level level) { HideAnswer(level == practice::Level::Recall); });
    connect(page_, &practice::PracticeMode::Finished, this, [this] { HideAnswer(false); });

    // The size to fall back on is 1120 by 640. The place waits for the first Start.
    resize(KeptSize(*this, *settings_, settings::KeptWindow::Zoom, QSize(kFirstSide * 2, kFirstSide + 80)));
}

void ZoomWindow::Start(const stroke::CharacterPicture* picture, const QString& character,
                       const QStringList& strokeNames, practice::Level level) {
    setWindowTitle(QStringLiteral("放大 — %1").arg(character));
    // The member is a plain QWidget because the header does not know ZoomPicture; the cast holds
    // as long as the constructor makes it one.
    static_cast<ZoomPicture*>(picture_)->SetPicture(picture);
    animation_->SetPicture(picture);
    QStringList numbered;
    for (qsizetype i = 0; i < strokeNames.size(); ++i) {
        // The no-break space keeps a number and its name on one line when the label wraps; the
        // wide space between steps is where it may break.
        numbered << QString::number(i + 1) + QChar(QChar::Nbsp) + strokeNames[i];
    }
    // Must come before the page starts: HideAnswer, set off by the page, looks at this text to
    // decide whether the label shows.
    steps_->setText(numbered.join(QStringLiteral("　")));
    page_->Start(picture, character, strokeNames, level);  // hides the answer in 默写
    // Later calls leave the window where the user has moved it.
    if (!placed_) {
        // The first time: where it was left, within the screen.
        placed_ = true;
        setGeometry(KeptGeometry(*this, *settings_, settings::KeptWindow::Zoom, size()));
    }
}

void ZoomWindow::SetCharacters(const QStringList& characters, int current) {
    characters_->clear();
    characters_->addItems(characters);
    characters_->setCurrentIndex(current);
    // With a single character there is nothing to choose from.
    characters_->setVisible(characters.size() > 1);
}

QStringList ZoomWindow::Characters() const {
    QStringList out;
    for (int i = 0; i < characters_->count(); ++i) out << characters_->itemText(i);
    return out;
}

void ZoomWindow::SetHistoryBar(QWidget* bar) {
    // The first bar stays for good; a second one, or null, is ignored.
    if (historyBar_ || !bar) return;
    historyBar_ = bar;
    bar->setParent(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
    // setParent hides a widget, so the bar has to be shown again.
    bar->show();
}

// The label keeps its text while hidden, so the flag has to be asked, not the text.
QString ZoomWindow::StepNames() const { return answerHidden_ ? QString() : steps_->text(); }

bool ZoomWindow::AnswerShown() const { return !answerHidden_; }

void ZoomWindow::HideAnswer(bool hidden) {
    answerHidden_ = hidden;
    static_cast<ZoomPicture*>(picture_)->SetHidden(hidden);
    animation_->SetRunning(!hidden);
    // A character without step names leaves no empty label behind, even when the answer is shown.
    steps_->setVisible(!hidden && !steps_->text().isEmpty());
}

QString ZoomWindow::KeyList() {
    return QStringLiteral("Page Up / Page Down　上一字 / 下一字\n\n") + practice::PracticeMode::KeyList();
}

void ZoomWindow::keyPressEvent(QKeyEvent* event) {
    // Gets the keys that the child with the focus has not used up. The signs are those of the two
    // buttons: -1 back, 1 on.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        emit MoveRequested(event->key() == Qt::Key_PageUp ? -1 : 1);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZoomWindow::closeEvent(QCloseEvent* event) {
    // Also reached from the page's Closed signal, which closes the window. Hiding it in another
    // way stores nothing.
    KeepSize(*this, *settings_, settings::KeptWindow::Zoom);
    QWidget::closeEvent(event);
}

void ZoomWindow::hideEvent(QHideEvent* event) {
    // An unseen picture need not move; HideAnswer(false) sets it running again.
    animation_->SetRunning(false);
    QWidget::hideEvent(event);
}
