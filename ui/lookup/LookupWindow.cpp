/*
 * Builds the three-tab character search window and turns handwriting, a radical or typed pinyin
 * into lists of characters. Each list is a CharacterGrid whose signals the window passes on,
 * except the radical grid, which fills a second grid instead. Radical and pinyin lists read
 * indexes that the shared finders build in the background, so filling them does nothing until
 * those exist. Each change of ink starts a job on the window's own worker, and a generation number
 * decides whether its answer still applies. Widgets are touched only in the window's methods and
 * in the answers posted back to it, not in the job itself.
 */
#include "LookupWindow.h"

#include <QApplication>
#include <QHash>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <string_view>

#include "CharacterFinders.h"
#include "KeptSize.h"
#include "PictureDrawing.h"
#include "stroke/CharacterFacts.h"
#include "stroke/Utf.h"

namespace lookup {

namespace {

constexpr int kCharacterPixels = 30;
constexpr int kCandidatePixels = 32;  // ten candidates in two columns at the window's first size
constexpr std::size_t kPinyinShown = 120;  // the rest are rare characters
const QColor kInk{0x22, 0x22, 0x22};
// Holds the bare character apart from the visible text, which may carry a number ("1 吃"). Headings
// have no value under this role, and that is how Characters() tells them from characters.
constexpr int kCharacterRole = Qt::UserRole;

// Goes through UCS-4 because a character beyond the 16-bit range, such as 𧾷, takes two QChars; the
// result may therefore have length 2.
QString Character(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// 一画, 二画 … 十七画, as dictionaries head their radical sections.
QString StrokesHeading(int strokes) {
    // The position in this string is the digit's value, so the order matters. Two digits are the
    // most the code below can write: strokes must lie between 0 and 99.
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    QString number;
    if (strokes < 10) {
        number = digits[strokes];
    } else {
        // The tens digit is written only from 20 on, and a zero unit is left out: 17 gives 十七, 20
        // gives 二十, 23 gives 二十三.
        number = (strokes / 10 > 1 ? QString(digits[strokes / 10]) : QString()) + QStringLiteral("十") +
                 (strokes % 10 ? QString(digits[strokes % 10]) : QString());
    }
    return number + QStringLiteral("画");
}

// What teachers call a radical, where the name is settled (口字旁, 国字框).
QString RadicalName(const QString& radical) {
    // Built once, at the first call. A radical missing here yields an empty string, which
    // RadicalTip takes as the sign to fall back on the reading.
    static const QHash<QString, QString> names = {
        {"亠", "京字头"}, {"亻", "单人旁"}, {"儿", "儿字底"}, {"八", "八字头"}, {"入", "入字头"},
        {"冂", "同字框"}, {"冖", "秃宝盖"}, {"冫", "两点水"}, {"凵", "凶字框"}, {"刀", "刀字旁"},
        {"刂", "立刀旁"}, {"力", "力字旁"}, {"勹", "包字头"}, {"匚", "区字框"}, {"卩", "单耳刀"},
        {"厂", "厂字旁"}, {"厶", "私字儿"}, {"廴", "建字底"}, {"讠", "言字旁"}, {"阝", "左耳刀 / 右耳刀"},
        {"口", "口字旁"}, {"囗", "国字框"}, {"土", "土字旁"}, {"士", "士字旁"}, {"夂", "折文"},
        {"夕", "夕字旁"}, {"宀", "宝盖头"}, {"尸", "尸字头"}, {"巾", "巾字旁"}, {"广", "广字旁"},
        {"廾", "弄字底"}, {"彡", "三撇"}, {"彳", "双人旁"}, {"忄", "竖心旁"}, {"扌", "提手旁"},
        {"氵", "三点水"}, {"犭", "反犬旁"}, {"纟", "绞丝旁"}, {"艹", "草字头"}, {"辶", "走之底"},
        {"门", "门字框"}, {"饣", "食字旁"}, {"马", "马字旁"}, {"攵", "反文旁"}, {"日", "日字旁"},
        {"月", "月字旁"}, {"灬", "四点底"}, {"爫", "爪字头"}, {"牜", "牛字旁"}, {"王", "王字旁"},
        {"礻", "示字旁"}, {"耂", "老字头"}, {"疒", "病字旁"}, {"癶", "登字头"}, {"目", "目字旁"},
        {"石", "石字旁"}, {"禾", "禾木旁"}, {"穴", "穴宝盖"}, {"罒", "四字头"}, {"衤", "衣字旁"},
        {"钅", "金字旁"}, {"⺮", "竹字头"}, {"覀", "西字头"}, {"虍", "虎字头"}, {"𧾷", "足字旁"},
    };
    return names.value(radical);
}

// Radicals easily taken for one another in the index.
QStringList LookAlikes(const QString& radical) {
    static const QList<QStringList> groups = {
        {"口", "囗"}, {"土", "士"}, {"夂", "夊"}, {"日", "曰"}, {"冖", "宀"}, {"礻", "衤"}, {"攵", "攴"},
        {"人", "入", "八"}, {"刀", "力"}, {"匚", "匸"}, {"户", "戶"}, {"爪", "爫"}, {"西", "覀"},
    };
    // The first group that contains the radical wins, so a radical should stand in one group only.
    // For 入 the answer is 人 and 八; a radical in no group gets an empty list.
    for (const QStringList& group : groups) {
        if (group.contains(radical)) {
            QStringList others = group;
            others.removeAll(radical);
            return others;
        }
    }
    return {};
}

QFont SizedFont(const QFont& base, int pixelSize) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

// The pixel size given here drives the whole layout: cells are squares of twice that size (30
// gives 60 by 60), and headings and label widths are worked out from the same font.
CharacterGrid::CharacterGrid(int pixelSize, QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::ListMode);  // the text in the middle of its cell
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(false);
    setSpacing(2);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The font must be set in pixels: AddHeading and AddCharacter read font().pixelSize(), which
    // Qt reports as -1 for a font sized in points.
    setFont(SizedFont(font(), pixelSize));
    const int side = pixelSize * 2;
    setGridSize(QSize(side, side));
    connect(this, &QListWidget::itemClicked, this, &CharacterGrid::Click);
}

// Appends to the end of the list, so a heading has to be added before the characters of its group.
void CharacterGrid::AddHeading(const QString& text) {
    auto* item = new QListWidgetItem(text, this);
    // Without flags the item is neither enabled nor selectable; Click, keyPressEvent and the
    // window's handler for the current radical all test ItemIsEnabled to pass over headings.
    item->setFlags(Qt::NoItemFlags);
    // Half the grid's font size, held between 13 and 16: a 30 pixel grid gets 15, while the 20
    // pixel radical grid would get 10 and is raised to 13.
    QFont small = SizedFont(font(), std::clamp(font().pixelSize() / 2, 13, 16));
    small.setBold(true);
    item->setFont(small);
    item->setForeground(QColor(0x1F, 0x5F, 0xA8));
    item->setBackground(QColor(0xE4, 0xEE, 0xF8));
    item->setSizeHint(gridSize() - QSize(4, 4));
    item->setTextAlignment(Qt::AlignCenter);
}

void CharacterGrid::AddCharacter(const QString& character, const QString& label) {
    auto* item = new QListWidgetItem(label.isEmpty() ? character : label, this);
    item->setData(kCharacterRole, character);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(character);
    if (label.isEmpty()) {
        item->setSizeHint(gridSize());
    } else {
        // The text's width plus one font size as margin, but at least a cell: at 30 pixels, a
        // label 50 wide asks for 80 instead of 60.
        const int width = fontMetrics().horizontalAdvance(label) + font().pixelSize();
        item->setSizeHint(QSize(std::max(width, gridSize().width()), gridSize().height()));
    }
}

QStringList CharacterGrid::Characters() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) {
        const QString c = item(i)->data(kCharacterRole).toString();
        if (!c.isEmpty()) out << c;
    }
    return out;
}

// Tells a first click from a repeated one by comparing the item with last_: the first emits
// Picked, the next on the same item emits Chosen. Clicking another item in between starts over
// with Picked.
void CharacterGrid::Click(QListWidgetItem* item) {
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    const QString character = item->data(kCharacterRole).toString();
    if (item == last_) {
        emit Chosen(character);
        return;
    }
    last_ = item;
    emit Picked(character);
}

void CharacterGrid::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() &&
        (currentItem()->flags() & Qt::ItemIsEnabled)) {
        // Enter: pick it (when not picked yet) and look it up.
        QListWidgetItem* item = currentItem();
        // Click emits one signal per call, so an item not yet picked needs two calls and gives
        // Picked, then Chosen. Listeners thus see the same order as with two mouse clicks.
        if (item != last_) Click(item);
        Click(item);
        return;
    }
    QListWidget::keyPressEvent(event);
}

HandwritingPad::HandwritingPad(QWidget* parent) : InkPad(parent) {
    setObjectName(QStringLiteral("HandwritingPad"));
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// ink_ and strokes_ grow and shrink together, so the test on ink_ covers both pop_back calls,
// which must not run on an empty vector. InkChanged is what makes the window recognise the
// remaining strokes.
void HandwritingPad::UndoStroke() {
    if (ink_.empty()) return;
    ink_.pop_back();
    strokes_.pop_back();
    update();
    emit InkChanged();
}

void HandwritingPad::Clear() {
    // Comes before the empty test so that it also runs when no stroke has been finished yet. The
    // return after it spares listeners an InkChanged when the stored ink stays the same.
    CancelDrawing();
    if (ink_.empty()) return;
    ink_.clear();
    strokes_.clear();
    update();
    emit InkChanged();
}

void HandwritingPad::StrokeFinished(std::vector<QPointF> points) {
    stroke::InkStroke ink;
    ink.reserve(points.size());
    for (const QPointF& p : points) {
        // Clamped while still floating point, because converting a double that does not fit into
        // int16_t is undefined. The limits leave room for a stroke that runs well outside the box;
        // the cast then drops the fraction.
        const QPointF inBox = ToBox(p);
        ink.push_back({static_cast<std::int16_t>(std::clamp(inBox.x(), -1024.0, 2047.0)),
                       static_cast<std::int16_t>(std::clamp(inBox.y(), -1024.0, 2047.0))});
    }
    // The strokes are kept in the box, so that they are drawn again at any size.
    ink_.push_back(std::move(ink));
    // The points are moved away here, so the conversion into ink above has to come first.
    strokes_.push_back(std::move(points));
    update();
    emit InkChanged();
}

void HandwritingPad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF square = Square();
    painter.fillRect(square, Qt::white);
    picture::DrawGrid(painter, square);
    // Finished strokes are scaled from box units to the square's present size: with a box of 1024
    // and a square 300 pixels wide, x = 512 lands 150 pixels from its left edge.
    for (const stroke::InkStroke& s : ink_) {
        std::vector<QPointF> points;
        points.reserve(s.size());
        for (const stroke::PicturePoint& p : s) {
            points.emplace_back(square.left() + p.x * square.width() / stroke::kPictureBox,
                                square.top() + p.y * square.height() / stroke::kPictureBox);
        }
        DrawInk(painter, points, kInk);
    }
    // The stroke still being drawn is not in ink_ yet. Its points are already widget pixels, so
    // they are drawn unscaled, on top of the others.
    DrawInk(painter, Drawing(), kInk);
}

// finders may be null, and the radical and pinyin tabs then stay empty. settings must not be null:
// it is dereferenced here and again in closeEvent.
LookupWindow::LookupWindow(std::shared_ptr<stroke::DataSet> data, CharacterFinders* finders,
                           std::shared_ptr<settings::Settings> settings, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(std::move(data)),
      finders_(finders),
      settings_(std::move(settings)) {
    setObjectName(QStringLiteral("LookupWindow"));
    setWindowTitle(QStringLiteral("查字"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("LookupTabs"));
    // The Make functions also create the grids and fields that the connections below use, so they
    // have to run first. The order of the tabs matters too: ShowRadical looks for its note on the
    // tab at index 1.
    tabs_->addTab(MakeHandwritingTab(), QStringLiteral("手写"));
    tabs_->addTab(MakeRadicalTab(), QStringLiteral("部首"));
    tabs_->addTab(MakePinyinTab(), QStringLiteral("拼音"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tabs_);

    // The radical grid is left out on purpose of this loop: a radical picked there must not leave
    // the window as if it were the character sought.
    for (CharacterGrid* grid : {candidates_, radicalCharacters_, pinyinCharacters_}) {
        connect(grid, &CharacterGrid::Picked, this, &LookupWindow::Picked);
        connect(grid, &CharacterGrid::Chosen, this, &LookupWindow::Chosen);
    }
    connect(radicals_, &CharacterGrid::Picked, this, &LookupWindow::ShowRadical);
    // Walking the radicals with the arrow keys shows each one's characters.
    connect(radicals_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && (item->flags() & Qt::ItemIsEnabled)) ShowRadical(item->data(kCharacterRole).toString());
    });
    connect(radicals_, &CharacterGrid::Chosen, this, [this](const QString& radical) {
        ShowRadical(radical);
        radicalCharacters_->setFocus();
    });
    // Each page names the widget to focus in its "firstFocus" property, so a new tab needs that
    // property to get the focus moved. Connected after the tabs were added, so building the window
    // does not trigger it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (QWidget* first = tabs_->currentWidget()->property("firstFocus").value<QWidget*>()) first->setFocus();
    });
    if (finders_) {
        // This covers a window already on screen when the build ends. Pinyin typed before that
        // found no index, so the list is filled again from the text in the field.
        connect(finders_, &CharacterFinders::Ready, this, [this] {
            FillRadicals();
            FillPinyin();
        });
    }

    resize(KeptSize(*this, *settings_, settings::KeptWindow::Lookup, QSize(440, 480)));
}

// A recognition still running posts its answer to this window: its worker,
// the last member, waits for it first.
LookupWindow::~LookupWindow() = default;

QWidget* LookupWindow::MakeHandwritingTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("HandwritingTab"));
    pad_ = new HandwritingPad(page);
    padNote_ = new QLabel(QStringLiteral("在方格里用鼠标写字，笔顺不限。每写一笔，右边就列出可能的字。"), page);
    padNote_->setObjectName(QStringLiteral("HandwritingNote"));
    padNote_->setWordWrap(true);
    padNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for two lines, so that going from a long note to a short one does not resize the pad,
    // which takes all the stretch in its column.
    padNote_->setMinimumHeight(padNote_->fontMetrics().lineSpacing() * 2 + 4);  // the pad stays put as it changes
    auto* undo = new QPushButton(QStringLiteral("退一笔"), page);
    undo->setObjectName(QStringLiteral("UndoStroke"));
    undo->setToolTip(QStringLiteral("擦掉最后写的一笔（Backspace）"));
    auto* clear = new QPushButton(QStringLiteral("清除"), page);
    clear->setObjectName(QStringLiteral("ClearInk"));
    clear->setToolTip(QStringLiteral("擦掉所有笔画（Delete）"));
    candidates_ = new CharacterGrid(kCandidatePixels, page);
    candidates_->setObjectName(QStringLiteral("HandwritingCandidates"));

    // The buttons stay where they are whatever the note under the pad says.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(undo);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(pad_, 1);
    left->addWidget(padNote_);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(candidates_, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);

    connect(undo, &QPushButton::clicked, pad_, &HandwritingPad::UndoStroke);
    connect(clear, &QPushButton::clicked, pad_, &HandwritingPad::Clear);
    // The only route from the pad to recognition: a finished stroke, an undo and a clear all
    // arrive through this signal.
    connect(pad_, &HandwritingPad::InkChanged, this, &LookupWindow::Recognise);
    page->setProperty("firstFocus", QVariant::fromValue<QWidget*>(candidates_));
    return page;
}

QWidget* LookupWindow::MakeRadicalTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RadicalTab"));
    auto* note = new QLabel(QStringLiteral("① 选部首（按笔画数排列）"), page);
    // Two thirds of the character size, 20 pixels, which makes cells of 40 instead of 60 so that
    // more radicals fit.
    radicals_ = new CharacterGrid(kCharacterPixels * 2 / 3, page);
    radicals_->setObjectName(QStringLiteral("RadicalGrid"));
    auto* below = new QLabel(QStringLiteral("② 再按部首以外的笔画数找字"), page);
    below->setObjectName(QStringLiteral("RadicalNote"));
    radicalCharacters_ = new CharacterGrid(kCharacterPixels, page);
    radicalCharacters_->setObjectName(QStringLiteral("RadicalCharacters"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(radicals_, 2);
    layout->addWidget(below);
    layout->addWidget(radicalCharacters_, 3);
    page->setProperty("firstFocus", QVariant::fromValue<QWidget*>(radicals_));
    return page;
}

QWidget* LookupWindow::MakePinyinTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PinyinTab"));
    auto* note = new QLabel(QStringLiteral("输入拼音，声调可标可不标：xue、xué 或 xue2（ü 写作 v，如 lv4）。"
                                           "标了声调，再按数字键 1–9 选字。"),
                            page);
    note->setWordWrap(true);
    pinyinField_ = new QLineEdit(page);
    pinyinField_->setObjectName(QStringLiteral("PinyinField"));
    pinyinField_->setPlaceholderText(QStringLiteral("如：zhong"));
    pinyinField_->setMaxLength(static_cast<int>(stroke::PinyinIndex::kMaxTyped));
    pinyinField_->setFont(SizedFont(font(), 18));
    // Lets eventFilter see key presses before the field does; otherwise a digit meant to pick from
    // the list would be typed into the text.
    pinyinField_->installEventFilter(this);
    pinyinCharacters_ = new CharacterGrid(kCharacterPixels, page);
    pinyinCharacters_->setObjectName(QStringLiteral("PinyinCharacters"));
    pinyinNote_ = new QLabel(page);
    pinyinNote_->setObjectName(QStringLiteral("PinyinNote"));
    pinyinNote_->setWordWrap(true);
    pinyinNote_->hide();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(pinyinField_);
    layout->addWidget(pinyinNote_);
    layout->addWidget(pinyinCharacters_, 1);
    // Connected once the note and the grid exist, because FillPinyin uses both.
    connect(pinyinField_, &QLineEdit::textChanged, this, &LookupWindow::FillPinyin);
    page->setProperty("firstFocus", QVariant::fromValue<QWidget*>(pinyinField_));
    return page;
}

// Runs both on Ready and each time the window is shown. The count test keeps a second run from
// adding every radical again.
void LookupWindow::FillRadicals() {
    const stroke::RadicalIndex* index = finders_ ? finders_->Radicals() : nullptr;
    if (!index || radicals_->count() > 0) return;
    int strokes = 0;
    for (const stroke::RadicalEntry& entry : index->Radicals()) {
        // A heading goes in wherever the stroke count differs from the entry before, so the index
        // has to list radicals grouped by strokes; otherwise a heading would appear more than
        // once.
        if (entry.strokes != strokes) {
            strokes = entry.strokes;
            radicals_->AddHeading(StrokesHeading(strokes));
        }
        const QString radical = QString::fromStdString(entry.radical);
        radicals_->AddCharacter(radical);
        // Replaces the plain tooltip that AddCharacter has just set; the new item is the last one
        // in the list.
        radicals_->item(radicals_->count() - 1)->setToolTip(RadicalTip(radical));
    }
}

QString LookupWindow::RadicalTip(const QString& radical) const {
    // Its name, else its reading; and which look-alike it is not.
    const auto nameOf = [this](const QString& r) {
        QString name = RadicalName(r);
        if (name.isEmpty() && data_ && data_->Facts()) {
            // Counted in code points, not QChars, so a radical stored as a surrogate pair still
            // counts as one character. Facts are looked up by a single code point; longer strings
            // get no reading.
            const QList<uint> codes = r.toUcs4();
            const stroke::CharacterFacts* f = codes.size() == 1 ? data_->Facts()->Find(codes.front()) : nullptr;
            if (f && !f->pinyin.empty()) name = QString::fromStdString(f->pinyin.front());
        }
        return name;
    };
    const QString name = nameOf(radical);
    QString tip = name.isEmpty() ? radical : radical + QStringLiteral("　") + name;
    QStringList others;
    for (const QString& other : LookAlikes(radical)) {
        const QString otherName = nameOf(other);
        others << (otherName.isEmpty() ? other : other + QStringLiteral("（") + otherName + QStringLiteral("）"));
    }
    if (!others.isEmpty()) tip += QStringLiteral("\n不是 ") + others.join(QStringLiteral("、"));
    return tip;
}

void LookupWindow::ShowRadical(const QString& radical) {
    const stroke::RadicalIndex* index = finders_ ? finders_->Radicals() : nullptr;
    const stroke::RadicalEntry* entry = index ? index->Find(radical.toStdString()) : nullptr;
    // Cleared before the entry is checked, so an unknown radical, or a call before the index is
    // ready, leaves an empty list and not the characters of the radical before.
    radicalCharacters_->clear();
    if (!entry) return;
    for (const stroke::RadicalGroup& group : entry->groups) {
        radicalCharacters_->AddHeading(QStringLiteral("+%1画").arg(group.remaining));
        for (const char32_t c : group.characters) radicalCharacters_->AddCharacter(Character(c));
    }
    // The label is not kept in a member, so it is found by the object name given in
    // MakeRadicalTab; changing that name or the tab's position would stop the update.
    for (QLabel* note : tabs_->widget(1)->findChildren<QLabel*>(QStringLiteral("RadicalNote"))) {
        note->setText(QStringLiteral("② %1 部（%2画）的字，按部首以外的笔画数分组（+3画：部首外还有 3 画）")
                          .arg(radical)
                          .arg(entry->strokes));
    }
}

// Rebuilds the list from the field's whole text on every change. List and note are cleared before
// the index is checked, so nothing from an earlier text remains.
void LookupWindow::FillPinyin() {
    pinyinCharacters_->clear();
    pinyinNote_->hide();
    if (!finders_ || !finders_->Pinyin()) return;
    const QString typed = pinyinField_->text();
    const std::vector<char32_t> found = finders_->FindPinyin(typed);
    for (std::size_t i = 0; i < found.size() && i < kPinyinShown; ++i) {
        const QString c = Character(found[i]);
        // Only the first nine get a number, matching the keys 1–9 that eventFilter accepts; an
        // empty label makes the grid show the bare character.
        pinyinCharacters_->AddCharacter(c, i < 9 ? QStringLiteral("%1 %2").arg(i + 1).arg(c) : QString());
    }
    if (!found.empty() || typed.trimmed().isEmpty()) return;
    // An empty result has two causes that need different advice: "2xue" has its digit before any
    // letter and is not valid, while valid text simply matched no character.
    pinyinNote_->setText(finders_->WithoutTones(typed).valid
                             ? QStringLiteral("没有读作“%1”的字。").arg(typed.trimmed())
                             : QStringLiteral("声调写在音节后面，用 1–5（5 是轻声），如 xue2。"));
    pinyinNote_->show();
}

void LookupWindow::Recognise() {
    // Raised on every change, even when the pad becomes empty, so that the answer of any job
    // already started no longer matches and is dropped.
    const unsigned generation = ++generation_;
    if (pad_->Ink().empty()) {
        ShowCandidates(generation, {});
        return;
    }
    ++pending_;
    // The job gets its own copy of the strokes and a share in the data, so the user can go on
    // drawing while it runs. It only collects results; the widgets are left to the answer.
    recogniser_.Run([this, generation, ink = pad_->Ink(), data = data_] {
        std::vector<char32_t> found;
        QString unavailable;
        try {
            if (const stroke::Recogniser* recogniser = data->Handwriting()) {
                found = recogniser->Recognise(ink);
            } else {
                unavailable = QString::fromStdString(data->HandwritingError());
            }
        } catch (const std::exception& e) {
            // Failures are turned into text here, so the answer below is posted in these cases too
            // and pending_ comes down again.
            unavailable = QString::fromUtf8(e.what());
        } catch (...) {
            unavailable = QStringLiteral("Unknown error");
        }
        ui::Worker::Answer(this, [this, generation, found, unavailable] {
            // Counted down before the generation is looked at: an outdated answer also ends a job,
            // and Recognising() would otherwise stay true. If stroke two follows while stroke one
            // is being recognised, pending_ goes to 2 and both answers lower it, but only the
            // second is shown.
            --pending_;
            ShowCandidates(generation, found);
            if (!unavailable.isEmpty() && generation == generation_) {
                // Has to follow ShowCandidates, which sets the note itself and would overwrite the
                // error with the advice to write more strokes.
                padNote_->setText(QStringLiteral("手写识别不可用：") + unavailable);
            }
        });
    });
}

void LookupWindow::ShowCandidates(unsigned generation, const std::vector<char32_t>& found) {
    if (generation != generation_) return;  // the ink has changed since
    candidates_->clear();
    for (const char32_t c : found) candidates_->AddCharacter(Character(c));
    // Empty ink comes here only by Recognise's direct call, as emptying the pad outdates every
    // running job. The note then returns to the first instructions.
    if (pad_->Ink().empty()) {
        padNote_->setText(QStringLiteral("在方格里用鼠标写字，笔顺不限。每写一笔，右边就列出可能的字。"));
    } else if (found.empty()) {
        padNote_->setText(QStringLiteral("还没有找到，再写几笔试试。"));
    } else {
        padNote_->setText(QStringLiteral("点一下选字，再点一下（或按回车）就查询。"));
    }
}

// Receives the keys that the focused child leaves unhandled, so the pad's shortcuts work without
// the pad having the focus.
void LookupWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The pad's parent is the handwriting page, so this holds only while that tab is in front;
    // elsewhere Backspace and Delete do not touch the ink.
    if (tabs_->currentWidget() == pad_->parentWidget()) {
        if (event->key() == Qt::Key_Backspace) return pad_->UndoStroke();
        if (event->key() == Qt::Key_Delete) return pad_->Clear();
    }
    QWidget::keyPressEvent(event);
}

// Returning true keeps the key from the pinyin field, false lets the field handle it.
bool LookupWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pinyinField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QStringList shown = pinyinCharacters_->Characters();
        if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && !(key->modifiers() & Qt::ControlModifier)) {
            // A digit after a syllable is its tone (xue2); once the tone is
            // there (xue2, xué), a digit picks from the list.
            const QString text = pinyinField_->text();
            const bool toned = finders_ && finders_->WithoutTones(text).tone != 0;
            // With untoned text such as "xue", 2 goes through to the field and gives "xue2", while
            // 6 to 9 are swallowed. In an empty field the test fails, so digits go on to the
            // picking below and are not typed.
            if (!toned && !text.isEmpty()) return key->key() > Qt::Key_5;  // 1–5 typed in as a tone
            // Turns the key into a row: after "xue2", key 3 gives 2, the third character. Key 0
            // gives -1 and picks nothing.
            const int i = key->key() - Qt::Key_1;
            if (i >= 0 && i < shown.size()) {
                pinyinCharacters_->setCurrentRow(i);
                // Emitted by hand because setCurrentRow only moves the selection; the grid's own
                // Picked comes from clicks and Enter.
                emit Picked(shown[i]);
            }
            return true;  // digits are no pinyin
        }
        if ((key->key() == Qt::Key_Down) && !shown.isEmpty()) {
            pinyinCharacters_->setFocus();
            // A row already current, for instance one picked by digit, is kept; otherwise the
            // first becomes current so that Enter in the list has an item to act on.
            if (!pinyinCharacters_->currentItem()) pinyinCharacters_->setCurrentRow(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LookupWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asked again at every showing: a request made before the table is loaded does nothing, and
    // one made after the build has started returns at once.
    if (finders_) finders_->Request();
    // Needed besides the Ready connection: if the finders were built before this window existed,
    // the signal has already gone by and will not come for it.
    FillRadicals();
}

void LookupWindow::closeEvent(QCloseEvent* event) {
    // The counterpart of KeptSize in the constructor, using the same KeptWindow::Lookup key; both
    // must name the same one for the size to come back.
    KeepSize(*this, *settings_, settings::KeptWindow::Lookup);
    QWidget::closeEvent(event);
}

}  // namespace lookup
