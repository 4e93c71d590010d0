/*
 * Builds a grid of labelled, editable combo boxes, one per sheet block, and keeps the readings
 * that differ from what the text gives. SetText makes the sheet rows and rebuilds the boxes from
 * them; until it has run there are none. Edits reach Remember through each box's signal, which
 * spreads the reading to the character's other boxes and updates chosen_. That map outlives a
 * rebuild, so choices reappear when their character does, while Readings gives out only those
 * belonging to the blocks now shown. The filling_ flag marks changes made by the code itself.
 */
#include "SheetReadings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kColumns = 3;
constexpr int kLinesShown = 3;  // then the boxes scroll

}  // namespace

SheetReadingsEditor::SheetReadingsEditor(const SheetSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
    setObjectName(QStringLiteral("SheetReadings"));
    note_ = new QLabel(QStringLiteral("拼音格上的读音（按字在文中的读音；可选另一读音或输入）："), this);
    note_->setWordWrap(true);
    boxes_ = new QWidget(this);
    grid_ = new QGridLayout(boxes_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(10);
    grid_->setVerticalSpacing(4);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(boxes_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(note_);
    layout->addWidget(scroll_);
}

void SheetReadingsEditor::SetText(const QString& text, bool merge) {
    // An empty block list never counts as up to date, so the same text is tried again then.
    if (text == text_ && merge == merge_ && !blocks_.empty()) return;
    text_ = text;
    merge_ = merge;
    // takeAt hands over the layout item but not the widget in it, so both are deleted.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    blocks_.clear();
    if (!source_.table) return;

    // The rows as the sheet makes them, with the text's readings alone (no
    // choice of the teacher's) to tell which readings are changed.
    SheetOptions plain;
    plain.merge = merge;
    plain.pinyin = true;
    std::vector<SheetRow> rows = MakeSheetRows(*source_.table, text, merge, kMostBlocks);
    if (source_.facts) AddSheetFacts(rows, *source_.facts);
    AddSheetReadings(rows, source_, text, plain);

    filling_ = true;
    for (const SheetRow& row : rows) {
        Block block{row.character, row.reading, new QComboBox(boxes_)};
        const int index = static_cast<int>(blocks_.size());
        block.box->setObjectName(QStringLiteral("SheetReading%1").arg(index + 1));
        block.box->setEditable(true);
        // Without this, pressing Return would add the typed text to the box's list.
        block.box->setInsertPolicy(QComboBox::NoInsert);
        block.box->setMinimumContentsLength(5);
        // The text's reading first, then the character's others.
        QStringList offered;
        if (!row.reading.isEmpty()) offered << row.reading;
        // toUcs4 joins a surrogate pair into one code, so rare characters are looked up too; a row
        // of several codes gets no further readings.
        const QList<uint> codes = row.character.toUcs4();
        if (const stroke::CharacterFacts* facts =
                source_.facts && codes.size() == 1 ? source_.facts->Find(static_cast<char32_t>(codes.front())) : nullptr) {
            for (const std::string& r : facts->pinyin) {
                if (!offered.contains(QString::fromStdString(r))) offered << QString::fromStdString(r);
            }
        }
        block.box->addItems(offered);
        const auto chosen = chosen_.constFind(row.character);
        // Set even when the text gives no reading: addItems has by then made the first offered one
        // current, which would pass for the text's.
        block.box->setCurrentText(chosen != chosen_.constEnd() ? *chosen : row.reading);
        block.box->setToolTip(QStringLiteral("“%1”在文中读 %2").arg(row.character, row.reading));
        const QString character = row.character;
        // Connected only after the box has its first text, so that filling it records no choice.
        connect(block.box, &QComboBox::currentTextChanged, this,
                [this, character](const QString& reading) { Remember(character, reading); });
        auto* label = new QLabel(row.character, boxes_);
        label->setStyleSheet(QStringLiteral("font-size: 18px;"));
        // Each block takes two grid columns, label then box: index 4 goes to row 1, columns 2 and
        // 3.
        grid_->addWidget(label, index / kColumns, (index % kColumns) * 2);
        grid_->addWidget(block.box, index / kColumns, (index % kColumns) * 2 + 1);
        blocks_.push_back(block);
    }
    filling_ = false;
    // Up to kLinesShown lines of boxes in view.
    const int lines = std::min(kLinesShown, (static_cast<int>(blocks_.size()) + kColumns - 1) / kColumns);
    // Four blocks make (4 + 2) / 3 = 2 lines; seven or more stay at 3 and scroll.
    const int line = blocks_.empty() ? 0 : blocks_.front().box->sizeHint().height() + grid_->verticalSpacing();
    scroll_->setFixedHeight(lines * line + 2);
}

void SheetReadingsEditor::Remember(const QString& character, const QString& reading) {
    if (filling_) return;
    const QString typed = reading.trimmed();
    // Every block of the character reads as chosen.
    for (Block& block : blocks_) {
        // Compared untrimmed, so the box being typed in already matches and is not rewritten under
        // the user's cursor.
        if (block.character == character && block.box->currentText() != reading) {
            const bool was = filling_;
            // setCurrentText signals back into this method; the flag makes that inner call return
            // at once.
            filling_ = true;
            block.box->setCurrentText(reading);
            filling_ = was;
        }
    }
    QString inText;
    for (const Block& block : blocks_) {
        if (block.character == character) inText = block.inText;
    }
    // A blank entry, or the text's own reading, withdraws the choice instead of storing it.
    if (typed.isEmpty() || typed == inText) {
        chosen_.remove(character);
    } else {
        chosen_.insert(character, typed);
    }
}

// Changing the first matching box is enough, as its signal makes Remember update the others. A
// character with no block is stored directly and shows once a text contains it.
void SheetReadingsEditor::SetReading(const QString& character, const QString& reading) {
    for (Block& block : blocks_) {
        if (block.character == character) {
            block.box->setCurrentText(reading);
            return;
        }
    }
    Remember(character, reading);
}

QMap<QString, QString> SheetReadingsEditor::Readings() const {
    // Only the characters of this text.
    QMap<QString, QString> readings;
    for (const Block& block : blocks_) {
        if (const auto chosen = chosen_.constFind(block.character); chosen != chosen_.constEnd()) {
            readings.insert(block.character, *chosen);
        }
    }
    return readings;
}

// Without merging a character can occur repeatedly; position i here matches Box(i).
QStringList SheetReadingsEditor::Characters() const {
    QStringList characters;
    for (const Block& block : blocks_) characters << block.character;
    return characters;
}

// Null outside the blocks shown. The box is deleted when SetText next rebuilds, so the pointer
// must not be kept across that.
QComboBox* SheetReadingsEditor::Box(int block) const {
    return block >= 0 && block < static_cast<int>(blocks_.size()) ? blocks_[static_cast<std::size_t>(block)].box : nullptr;
}
