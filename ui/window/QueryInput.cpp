/*
 * Edits and paints one line of text that may be very long, laying out only a stretch of it at a
 * time. The base line edit holds text, cursor and selection, while this code takes over keys,
 * mouse, input method, painting and undo. An edit goes through Replace or the base's own handlers
 * and comes back as textChanged, where Record compares the new text with shadow_ to make an undo
 * step and Follow moves first_, the first position shown, to keep the cursor in view. Painting,
 * cursor and clicks then lay out the text from first_. The flags edited_, editing_, applying_ and
 * typing_ tell the slots what kind of change is under way, so they must be set before the text
 * changes.
 */
#include "QueryInput.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// Code units the input method is shown on each side of the cursor.
constexpr int kSurrounding = 256;

// A stretch never starts or ends between the two halves of a character.
int NotInPair(const QString& text, int pos) {
    // With a single character stored as a pair, size is 2 and position 1 becomes 0. Positions 0
    // and size are left as they are, which also keeps both at() calls within the text.
    if (pos > 0 && pos < text.size() && text.at(pos).isLowSurrogate() && text.at(pos - 1).isHighSurrogate()) --pos;
    return pos;
}

// What a line shows for the text: control characters as spaces, as a line edit does.
QString Shown(QStringView text) {
    // Characters are swapped one for one, so the length stays the same and an index in the layout
    // is still an index in the text.
    QString shown = text.toString();
    for (QChar& c : shown) {
        // Tabs are kept. A line separator would break the layout's line, and Lay creates just one.
        if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = QChar(0x20);
        }
    }
    return shown;
}

// The first and the last place where two texts differ.
void Difference(const QString& before, const QString& after, int& at, int& removed, int& inserted) {
    // Finds the common head, then the common tail; what lies between is the change. From "aa" to
    // "aaa" head is 2 and tail 0, giving at 2, removed 0, inserted 1.
    const qsizetype common = std::min(before.size(), after.size());
    const char16_t* a = reinterpret_cast<const char16_t*>(before.constData());
    const char16_t* b = reinterpret_cast<const char16_t*>(after.constData());
    qsizetype head = 0;
    // Whole blocks are compared first because the texts can be long; the loop by single units then
    // finds the exact place inside the block that differs.
    constexpr qsizetype kBlock = 4096;
    while (head + kBlock <= common && std::memcmp(a + head, b + head, kBlock * sizeof(char16_t)) == 0) head += kBlock;
    while (head < common && a[head] == b[head]) ++head;
    qsizetype tail = 0;
    // The tail may use only what the head left over. Without this limit "aa" to "aaa" would count
    // a tail of 2 as well, and removed would come out as -2.
    const qsizetype most = common - head;
    // Counted back from each text's own end, since the two lengths may differ.
    while (tail + kBlock <= most &&
           std::memcmp(a + before.size() - tail - kBlock, b + after.size() - tail - kBlock, kBlock * sizeof(char16_t)) ==
               0) {
        tail += kBlock;
    }
    while (tail < most && a[before.size() - 1 - tail] == b[after.size() - 1 - tail]) ++tail;
    at = static_cast<int>(head);
    removed = static_cast<int>(before.size() - head - tail);
    inserted = static_cast<int>(after.size() - head - tail);
}

// What assistive tools are told of the box: an editable text with the whole
// text as its value, not the password box the line edit's own account says.
class QueryLineEditAccessible : public QAccessibleWidget {
public:
    explicit QueryLineEditAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::EditableText) {}
    QString text(QAccessible::Text kind) const override {
        // The cast relies on AccessibleBox, which makes this interface for a QueryLineEdit and
        // nothing else.
        if (kind == QAccessible::Value) return static_cast<const QLineEdit*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !static_cast<const QLineEdit*>(widget())->isReadOnly();
        state.passwordEdit = false;
        return state;
    }
};

// Qt asks the installed factories by class name, so the string must match the class. A null answer
// lets Qt go on to other factories; the interface returned belongs to Qt.
QAccessibleInterface* AccessibleBox(const QString& className, QObject* object) {
    if (className == QLatin1String("QueryLineEdit") && object && object->isWidgetType()) {
        return new QueryLineEditAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

// Text position to x within the stretch. Positions after the composed text must jump over it: with
// start 10, preeditAt 2 and 3 composed units, position 13 is index 3 and becomes 6. A position at
// preeditAt itself stays in front of the composed text.
double QueryLineEdit::Stretch::X(int pos) const {
    int index = std::clamp(pos, start, end) - start;
    if (preeditAt >= 0 && index > preeditAt) index += layout.preeditAreaText().size();
    return layout.lineAt(0).cursorToX(index);
}

// The way back from X: with preeditAt 2 and 3 composed units, index 6 becomes 3, while index 4,
// inside the composed text, becomes 2, the place where it will be inserted.
int QueryLineEdit::Stretch::At(double x) const {
    int index = layout.lineAt(0).xToCursor(x);
    const int composed = static_cast<int>(layout.preeditAreaText().size());
    if (preeditAt >= 0 && index > preeditAt) index = std::max(preeditAt, index - composed);
    return start + std::clamp(index, 0, end - start);
}

QueryLineEdit::QueryLineEdit(QWidget* parent) : QLineEdit(parent) {
    // The line edit keeps the text, the cursor, the selection and the
    // signals, and shows nothing: it lays out no text at all.
    setEchoMode(QLineEdit::NoEcho);
    // ... which would also tell input methods that this is a password box.
    setInputMethodHints(Qt::ImhNone);
    // Without this attribute Qt sends the widget no input method events, and inputMethodEvent
    // below needs them whatever the echo mode.
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // A static, so the factory is installed once however many boxes are made.
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleBox);
        return true;
    }();
    Q_UNUSED(accessible);
    // The control is a private class of Qt and can be found by name only. The null checks on
    // control_ let the box work without it.
    for (QObject* child : children()) {
        if (child->inherits("QWidgetLineControl")) control_ = child;
    }
    // The line edit's own blinking repaints its idea of the cursor's place;
    // this box blinks its own.
    if (control_) control_->installEventFilter(this);
    blink_.setObjectName(QStringLiteral("CursorBlink"));
    // Each tick repaints just the strip around the cursor, two pixels wider on both sides.
    connect(&blink_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        update(CursorRectangle().adjusted(-2, 0, 2, 0));
    });
    // An edit says so before the change (the line edit's own) or around it
    // (this box's); a text set from outside, as setText does, starts afresh.
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    // The exchange stands on the left of || so that edited_ is cleared each time; left set, it
    // would make the next setText from outside count as an edit. editing_ covers Replace and
    // Apply, which call setText themselves and emit textEdited only afterwards.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (std::exchange(edited_, false) || editing_) {
            Record(now);
        } else {
            // The steps hold positions in the old text and would not fit the new one, so both
            // stacks go.
            shadow_ = now;
            undo_.clear();
            redo_.clear();
        }
        Follow();
        RestartBlink();
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        Follow();
        RestartBlink();
        update();
    });
    connect(this, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
    // The text Record compares the first edit with.
    shadow_ = text();
}

// The control is a child and lives until the base's destructor, so the filter is taken off while
// this class's members still exist.
QueryLineEdit::~QueryLineEdit() {
    if (control_) control_->removeEventFilter(this);
}

bool QueryLineEdit::eventFilter(QObject* watched, QEvent* event) {
    // Answering true keeps the event from the control. This holds for all its timers, not just the
    // blinking one.
    if (watched == control_ && event->type() == QEvent::Timer) return true;
    return QLineEdit::eventFilter(watched, event);
}

// Lays out the text between from and to on one line. Callers may pass positions before 0 or past
// the end, such as cursor - kStretch, as both are clamped here.
void QueryLineEdit::Lay(Stretch& stretch, int from, int to, bool withPreedit) const {
    const QString& all = text();
    stretch.start = NotInPair(all, std::clamp(from, 0, static_cast<int>(all.size())));
    stretch.end = NotInPair(all, std::clamp(to, stretch.start, static_cast<int>(all.size())));
    const int cursor = cursorPosition();
    // The composed text belongs at the cursor, so a stretch that does not reach the cursor goes
    // without it and preeditAt stays -1.
    stretch.preeditAt = withPreedit && !preedit_.isEmpty() && cursor >= stretch.start && cursor <= stretch.end
                            ? cursor - stretch.start
                            : -1;
    stretch.layout.setText(Shown(QStringView(all).mid(stretch.start, stretch.end - stretch.start)));
    stretch.layout.setFont(font());
    QTextOption option;
    // Trailing spaces count in the width, which Follow needs when it measures the end of the text.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    // Fixed, so that the line starts at the left whatever characters it begins with; the offsets
    // from first_ are measured from there.
    option.setTextDirection(Qt::LeftToRight);
    stretch.layout.setTextOption(option);
    stretch.layout.setCacheEnabled(true);
    if (stretch.preeditAt >= 0) {
        stretch.layout.setPreeditArea(stretch.preeditAt, preedit_);
        QList<QTextLayout::FormatRange> formats = preeditFormats_;
        // The input method counts its formats from the start of the composed text, the layout from
        // the start of the stretch: with preeditAt 5 a range at 0 moves to 5.
        for (auto& range : formats) range.start += stretch.preeditAt;
        stretch.layout.setFormats(formats);
    } else {
        stretch.layout.setPreeditArea(-1, QString());
        stretch.layout.clearFormats();
    }
    stretch.layout.beginLayout();
    // No width is set, so the line does not wrap and lineAt(0) holds the whole stretch. It exists
    // for an empty text too, and the callers use it unchecked.
    stretch.layout.createLine();
    stretch.layout.endLayout();
}

// Text, cursor and mouse positions are all measured from this rectangle, so they keep in step when
// the style or the margins change.
QRect QueryLineEdit::TextArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    area = area.marginsRemoved(textMargins());
    return area.adjusted(2, 0, -2, 0);  // the line edit's own margin
}

int QueryLineEdit::TextTop() const {
    const QRect area = TextArea();
    // Centres the line, an odd spare pixel going above: with y 3, height 20 and a font 15 high the
    // top is 3 + 6 / 2 = 6.
    return area.y() + (area.height() - fontMetrics().height() + 1) / 2;
}

// One character or word from pos, found in a window of kStretch units on each side instead of the
// whole text. A word that reaches beyond the window is therefore left at its edge, and at either
// end of the text the position stays where it is.
int QueryLineEdit::Step(int pos, int direction, QTextLayout::CursorMode mode) const {
    const QString& all = text();
    const int from = NotInPair(all, std::max(0, pos - kStretch));
    const int to = NotInPair(all, std::min(static_cast<int>(all.size()), pos + kStretch));
    QTextLayout piece(QString(all.constData() + from, to - from));
    const int local = pos - from;
    const int moved = direction > 0 ? piece.nextCursorPosition(local, mode) : piece.previousCursorPosition(local, mode);
    return from + moved;
}

// The end of the selection where the cursor is not; the base tells only start and end. For a
// selection from 3 to 8 with the cursor at 3 this is 8.
int QueryLineEdit::Anchor() const {
    if (!hasSelectedText()) return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void QueryLineEdit::ExtendTo(int pos) {
    const int anchor = Anchor();
    if (pos == anchor) {
        setCursorPosition(pos);
    } else {
        // A negative length puts the cursor in front of the anchor: from anchor 8 to pos 3 the
        // length is -5 and the cursor ends at 3, so the next ExtendTo finds the same anchor.
        setSelection(anchor, pos - anchor);
    }
}

// The way in for this box's own edits. Removed and inserted units together decide the path: small
// ones go through the base's insert, larger ones set the whole text at once. Both end in
// textChanged and textEdited and leave the cursor after what was inserted.
void QueryLineEdit::Replace(int from, int to, const QString& inserted) {
    if (isReadOnly()) return;
    const int size = static_cast<int>(text().size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    if (to - from + inserted.size() <= kSmallEdit) {
        // The line edit's own edit: its signals say the text was edited.
        if (to > from) {
            setSelection(from, to - from);
        } else {
            setCursorPosition(from);
        }
        // insert replaces the selection made above, so an empty string deletes it.
        insert(inserted);
        return;
    }
    QString now = text();
    now.replace(from, to - from, inserted);
    // Must be set while setText runs: textChanged arrives inside that call, and without the flag
    // its slot would clear the undo history.
    editing_ = true;
    setText(now);
    editing_ = false;
    // setText leaves the cursor at the end of the text and does not emit textEdited, so both are
    // made good here.
    setCursorPosition(from + static_cast<int>(inserted.size()));
    emit textEdited(text());
    // The emit above has set edited_ through this box's own slot, after textChanged had already
    // passed. Left set, it would turn the next setText from outside into an undo step.
    edited_ = false;
}

void QueryLineEdit::RemoveSelection() {
    if (hasSelectedText()) Replace(selectionStart(), selectionEnd(), QString());
}

// Goes to the clipboard directly, because QLineEdit's copy() works only with the Normal echo mode.
// With nothing selected the clipboard keeps what it has.
void QueryLineEdit::CopySelection() const {
    if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

void QueryLineEdit::Paste() {
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // An empty clipboard still goes on when there is a selection, which is then deleted.
    if (pasted.isEmpty() && !hasSelectedText()) return;
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    const int to = hasSelectedText() ? selectionEnd() : at;
    Replace(at, to, pasted);
}

// textChanged gives only the new text, so the step is worked out by comparing it with shadow_.
// That copy is renewed even while a step is being applied, or the next comparison would start from
// the wrong text.
void QueryLineEdit::Record(const QString& now) {
    const QString before = std::exchange(shadow_, now);
    if (applying_) return;
    int at = 0, removed = 0, inserted = 0;
    Difference(before, now, at, removed, inserted);
    if (removed == 0 && inserted == 0) return;
    Edit edit{at, before.mid(at, removed), now.mid(at, inserted), typing_};
    // Undone steps fit the text as it was before this edit, so they cannot be redone after it.
    redo_.clear();
    if (!undo_.empty()) {
        // Typing "ab cd" gives two steps, "ab" and " cd": the space opens a new step and the
        // letters after it join, each starting where the last one ended. inserted.at(0) exists,
        // because an edit that removed nothing must have inserted something.
        Edit& last = undo_.back();
        // Typed characters one after another are one step, up to a space.
        if (edit.typed && last.typed && last.removed.isEmpty() && edit.removed.isEmpty() &&
            last.at + last.inserted.size() == edit.at && !edit.inserted.at(0).isSpace() && last.inserted.size() < 256) {
            last.inserted += edit.inserted;
            return;
        }
    }
    undo_.push_back(std::move(edit));
    TrimUndo();
}

// Counts from the newest step back and drops the oldest ones beyond the budget. With a budget of
// 100 and steps of 50, 40 and 30 units, oldest first, 30 + 40 fits, 120 does not, and the first is
// dropped. The newest step stays even when it alone exceeds the budget.
void QueryLineEdit::TrimUndo() {
    qsizetype kept = 0;
    std::size_t keep = undo_.size();
    while (keep > 0) {
        const Edit& step = undo_[keep - 1];
        kept += step.removed.size() + step.inserted.size();
        if (kept > kUndoBudget && keep < undo_.size()) break;
        --keep;
    }
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(keep));
}

// Swaps one side of the step for the other. Undoing an edit at 2 that turned "b" into "xyz"
// replaces 3 units at 2 by "b" and leaves the cursor at 3.
void QueryLineEdit::Apply(const Edit& edit, bool forward) {
    const QString& out = forward ? edit.removed : edit.inserted;
    const QString& in = forward ? edit.inserted : edit.removed;
    QString now = text();
    now.replace(edit.at, out.size(), in);
    // Both flags are needed: editing_ keeps the textChanged slot from clearing the stacks,
    // applying_ keeps Record from making a new step of the undo itself.
    applying_ = editing_ = true;
    setText(now);
    applying_ = editing_ = false;
    setCursorPosition(edit.at + static_cast<int>(in.size()));
    emit textEdited(text());
    // Set by the emit above, as in Replace.
    edited_ = false;
}

void QueryLineEdit::Undo() {
    if (undo_.empty() || isReadOnly()) return;
    // Taken off the stack before Apply, whose signals may lead to a setText that clears the
    // stacks; the local copy outlives that.
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    Apply(edit, false);
    redo_.push_back(std::move(edit));
}

void QueryLineEdit::Redo() {
    if (redo_.empty() || isReadOnly()) return;
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    Apply(edit, true);
    // Keeps characters typed next from joining the redone step.
    edit.typed = false;
    undo_.push_back(std::move(edit));
}

// Moves first_ as little as needed to show the cursor. Runs after each change of text, cursor,
// width or composed text, since the drawing and the clicks start from first_.
void QueryLineEdit::Follow() {
    const int size = static_cast<int>(text().size());
    const int cursor = cursorPosition();
    const double width = TextArea().width();
    // The text may have become shorter than first_.
    first_ = NotInPair(text(), std::clamp(first_, 0, size));
    if (cursor < first_) first_ = cursor;
    // The cursor (and what is being composed) within the right edge.
    Stretch before;
    Lay(before, cursor - kStretch, cursor, true);
    // The stretch ends at the cursor, so the composed text stands last in it and its far end must
    // be visible as well.
    const double cursorX = before.preeditAt >= 0
                               ? before.layout.lineAt(0).cursorToX(before.preeditAt + static_cast<int>(preedit_.size()))
                               : before.X(cursor);
    // A first_ in front of this stretch is too far left to measure and counts as out of view.
    if (first_ < before.start || cursorX - before.X(first_) > width) {
        // With the cursor at 500, a width of 300 and first_ at 100, the distance is 400, so the
        // new first_ is looked up at 200. At answers the nearest gap; if that lies at 196 the
        // cursor would still be 304 away, so one more character is skipped.
        int first = before.At(cursorX - width);
        if (before.X(first) < cursorX - width) first = std::min(cursor, Step(first, 1, QTextLayout::SkipCharacters));
        first_ = std::max(first, before.start);
    }
    // No empty room at the right while text is hidden at the left.
    if (first_ > 0 && size - first_ < kStretch) {
        Stretch tail;
        Lay(tail, size - kStretch, size, true);
        const double end = tail.layout.lineAt(0).naturalTextWidth();
        // With a width of 300, the text ending at 800 and first_ at 600, 100 pixels would stay
        // empty, so first_ goes back to about 500. The clamp lets it move only to the left here.
        if (end - tail.X(first_) < width) {
            int first = tail.At(end - width);
            if (tail.X(first) < end - width) first = Step(first, 1, QTextLayout::SkipCharacters);
            first_ = std::clamp(first, tail.start, first_);
        }
    }
}

void QueryLineEdit::RestartBlink() {
    // The cursor is shown at once after each move or edit, and stays shown when the timer is
    // stopped.
    blinkOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers on and off together, so 1000 gives 500 ms for each. Below 2 the half
    // would be 0 and the timer would fire without pause.
    if (focused_ && flash >= 2) {
        blink_.start(flash / 2);
    } else {
        blink_.stop();
    }
}

QRect QueryLineEdit::CursorRectangle() const {
    Stretch shown;
    Lay(shown, first_, first_ + kStretch, true);
    const int cursor = cursorPosition();
    double x = shown.X(cursor);
    // While composing, the cursor stands inside the composed text where the input method put it.
    if (shown.preeditAt >= 0) x = shown.layout.lineAt(0).cursorToX(shown.preeditAt + preeditCursor_);
    const int left = TextArea().left() + qRound(x - shown.X(first_));
    // At least one pixel wide, whatever the style says.
    return QRect(left, TextTop(), std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this)),
                 fontMetrics().height());
}

int QueryLineEdit::PositionAt(int x) const {
    Stretch shown;
    // Laid out without the composed text, so the answer is a position in the text itself;
    // mousePressEvent commits the composition first.
    Lay(shown, first_, first_ + kStretch, false);
    const int left = TextArea().left();
    if (x < left && first_ > 0) return Step(first_, -1, QTextLayout::SkipCharacters);  // scrolls on while dragging
    return shown.At(x - left + shown.X(first_));
}

void QueryLineEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = TextArea();
    // One pixel more on each side, or a cursor standing exactly at the right edge would be cut
    // off.
    painter.setClipRect(area.adjusted(-1, 0, 1, 0));
    Stretch shown;
    Lay(shown, first_, first_ + kStretch, true);
    // Bounded by kStretch and the composed text, however long the text is.
    laidOut_ = static_cast<int>(shown.layout.text().size() + shown.layout.preeditAreaText().size());
    const QPointF origin(area.left() - shown.X(first_), TextTop());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        // The selection can reach far beyond the stretch; only the part inside it is given to the
        // layout, in the stretch's own indexes.
        const int from = std::max(selectionStart(), shown.start), to = std::min(selectionEnd(), shown.end);
        if (from < to) {
            QTextLayout::FormatRange range;
            range.start = from - shown.start;
            range.length = to - from;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections << range;
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    shown.layout.draw(&painter, origin, selections);
    // A selection hides the cursor unless something is being composed, and then the input method
    // may hide it too.
    const bool cursorShown = focused_ && blinkOn_ && !isReadOnly() && (!hasSelectedText() || !preedit_.isEmpty()) &&
                             (preedit_.isEmpty() || preeditCursorShown_);
    if (cursorShown) {
        const QRect cursor = CursorRectangle();
        painter.fillRect(cursor, palette().color(QPalette::Text));
    }
}

void QueryLineEdit::keyPressEvent(QKeyEvent* event) {
    const auto is = [event](QKeySequence::StandardKey key) { return event->matches(key); };
    const int cursor = cursorPosition();
    const bool editable = !isReadOnly();
    // Accepted in advance, so a shortcut that can do nothing, as in a read-only box, does not pass
    // on to the parent. Keys handed to the base below may still be ignored by it.
    event->accept();
    // Undo and redo must be caught before the base sees them, as its history does not hold the
    // steps kept here.
    if (is(QKeySequence::Undo)) {
        Undo();
    } else if (is(QKeySequence::Redo)) {
        Redo();
    } else if (is(QKeySequence::Copy)) {
        CopySelection();
    } else if (is(QKeySequence::Cut)) {
        CopySelection();
        if (editable) RemoveSelection();
    } else if (is(QKeySequence::Paste)) {
        if (editable) Paste();
    } else if (is(QKeySequence::DeleteEndOfLine) || is(QKeySequence::DeleteCompleteLine)) {
        if (!editable) return;
        if (is(QKeySequence::DeleteCompleteLine)) {
            selectAll();
        } else {
            setSelection(cursor, static_cast<int>(text().size()) - cursor);
        }
        // The deleted part goes to the clipboard. With the cursor at the end nothing is selected
        // and both calls do nothing.
        CopySelection();
        RemoveSelection();
    } else if (is(QKeySequence::MoveToNextChar)) {
        // With a selection the cursor goes to its end instead of stepping on from there.
        setCursorPosition(hasSelectedText() ? selectionEnd() : Step(cursor, 1, QTextLayout::SkipCharacters));
    } else if (is(QKeySequence::MoveToPreviousChar)) {
        setCursorPosition(hasSelectedText() ? selectionStart() : Step(cursor, -1, QTextLayout::SkipCharacters));
    } else if (is(QKeySequence::SelectNextChar)) {
        ExtendTo(Step(cursor, 1, QTextLayout::SkipCharacters));
    } else if (is(QKeySequence::SelectPreviousChar)) {
        ExtendTo(Step(cursor, -1, QTextLayout::SkipCharacters));
    } else if (is(QKeySequence::MoveToNextWord)) {
        setCursorPosition(Step(cursor, 1, QTextLayout::SkipWords));
    } else if (is(QKeySequence::MoveToPreviousWord)) {
        setCursorPosition(Step(cursor, -1, QTextLayout::SkipWords));
    } else if (is(QKeySequence::SelectNextWord)) {
        ExtendTo(Step(cursor, 1, QTextLayout::SkipWords));
    } else if (is(QKeySequence::SelectPreviousWord)) {
        ExtendTo(Step(cursor, -1, QTextLayout::SkipWords));
    } else if (is(QKeySequence::Delete)) {
        if (!editable) return;
        if (hasSelectedText()) {
            RemoveSelection();
        } else {
            // At the end of the text Step answers the cursor itself, and the empty range removes
            // nothing.
            Replace(cursor, Step(cursor, 1, QTextLayout::SkipCharacters), QString());
        }
    } else if (is(QKeySequence::DeleteEndOfWord)) {
        if (!editable) return;
        if (hasSelectedText()) {
            RemoveSelection();
        } else {
            Replace(cursor, Step(cursor, 1, QTextLayout::SkipWords), QString());
        }
    } else if (is(QKeySequence::DeleteStartOfWord) ||
               (event->key() == Qt::Key_Backspace && (event->modifiers() & Qt::ControlModifier))) {
        if (!editable) return;
        if (hasSelectedText()) {
            RemoveSelection();
        } else {
            Replace(Step(cursor, -1, QTextLayout::SkipWords), cursor, QString());
        }
    } else if (event->key() == Qt::Key_Backspace && hasSelectedText()) {
        // Sent through Replace, so that a large selection is removed in one go; a Backspace
        // without selection goes to the base.
        if (editable) RemoveSelection();
    } else {
        // Typing over a large selection: one edit that replaces it whole.
        const QString typed = event->text();
        if (editable && !typed.isEmpty() && typed.at(0).isPrint() && hasSelectedText() &&
            selectionLength() > kSmallEdit && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Replace(selectionStart(), selectionEnd(), typed);
            return;
        }
        // Read by Record, which runs inside the call below. Backspace may carry text as well, but
        // its edit removes something and so is not joined to typed characters.
        typing_ = !typed.isEmpty();
        QLineEdit::keyPressEvent(event);
        typing_ = false;
    }
}

void QueryLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const bool input = !event->commitString().isEmpty() || event->replacementLength() > 0;
    // A large selection goes out through Replace before the base puts in the committed text.
    if (input && !isReadOnly() && hasSelectedText() && selectionLength() > kSmallEdit) RemoveSelection();
    preedit_ = event->preeditString();
    preeditCursor_ = static_cast<int>(preedit_.size());
    preeditCursorShown_ = true;
    preeditFormats_.clear();
    // Taken after the removal above and before the commit, both of which move the cursor.
    const int surrounding = SurroundingStart();
    QList<QInputMethodEvent::Attribute> attributes;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
            preeditCursorShown_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid()) preeditFormats_ << QTextLayout::FormatRange{attribute.start, attribute.length, format};
        } else if (attribute.type == QInputMethodEvent::Selection) {
            // Given in the surrounding text this box told of.
            attributes << QInputMethodEvent::Attribute(attribute.type, attribute.start + surrounding, attribute.length,
                                                       attribute.value);
        }
    }
    // An input method that sends no formats still gets its composed text marked.
    if (!preedit_.isEmpty() && preeditFormats_.isEmpty()) {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        preeditFormats_ << QTextLayout::FormatRange{0, static_cast<int>(preedit_.size()), underline};
    }
    // The base gets no composed text, since this box draws it, but does the commit and the
    // selection. The replacement start counts from the cursor and needs no shift. typing_ is false
    // here, so each commit is an undo step of its own.
    QInputMethodEvent passed(QString(), attributes);
    passed.setCommitString(event->commitString(), event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&passed);
    event->setAccepted(passed.isAccepted());
    // Composing alone changes neither text nor cursor, so no signal would bring the composed text
    // into view.
    Follow();
    update();
}

// The one origin for the positions told to the input method and those it sends back; the two must
// agree.
int QueryLineEdit::SurroundingStart() const {
    return NotInPair(text(), std::max(0, cursorPosition() - kSurrounding));
}

// Tells the input method of a window around the cursor instead of the whole text. All positions
// count from its start.
QVariant QueryLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QString& all = text();
    const int cursor = cursorPosition();
    const int from = SurroundingStart();
    const int to = NotInPair(all, std::min(static_cast<int>(all.size()), cursor + kSurrounding));
    switch (query) {
        case Qt::ImCursorRectangle:
        case Qt::ImAnchorRectangle: {
            // Asked through the combo box that has the focus, which hands the
            // question on: in its coordinates, so that the candidates sit under the cursor.
            const QRect cursorAt = CursorRectangle();
            QWidget* owner = parentWidget();
            return owner && owner->hasFocus() ? cursorAt.translated(pos()) : cursorAt;
        }
        case Qt::ImHints:
            return static_cast<int>(inputMethodHints());
        case Qt::ImSurroundingText:
            return all.mid(from, to - from);
        case Qt::ImCursorPosition:
            return cursor - from;
        case Qt::ImAnchorPosition:
            // A selection that reaches beyond the window is told as ending at the window's edge.
            return std::clamp(Anchor(), from, to) - from;
        case Qt::ImTextBeforeCursor:
            return all.mid(from, cursor - from);
        case Qt::ImTextAfterCursor:
            return all.mid(cursor, to - cursor);
        case Qt::ImCurrentSelection:
            return hasSelectedText() && selectionLength() <= kSurrounding ? selectedText() : QString();
        default:
            return QLineEdit::inputMethodQuery(query);
    }
}

void QueryLineEdit::mousePressEvent(QMouseEvent* event) {
    // Comes first, because the commit can change the text and with it the position under the
    // mouse.
    if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
    const int at = PositionAt(qRound(event->position().x()));
    if (event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ShiftModifier) {
            // A drag after a Shift click goes on from the selection's old anchor, not from the
            // click.
            dragAnchor_ = Anchor();
            ExtendTo(at);
        } else {
            dragAnchor_ = at;
            setCursorPosition(at);
        }
    }
    event->accept();
}

void QueryLineEdit::mouseMoveEvent(QMouseEvent* event) {
    // dragAnchor_ is -1 when no left button drag is under way.
    if (dragAnchor_ >= 0 && (event->buttons() & Qt::LeftButton)) {
        const int at = PositionAt(qRound(event->position().x()));
        if (at == dragAnchor_) {
            setCursorPosition(at);
        } else {
            setSelection(dragAnchor_, at - dragAnchor_);
        }
    }
    event->accept();
}

void QueryLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton) {
        dragAnchor_ = -1;
        if (clipboard->supportsSelection() && hasSelectedText()) clipboard->setText(selectedText(), QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        const int at = PositionAt(qRound(event->position().x()));
        // Goes in where the mouse is, not at the cursor or over the selection.
        Replace(at, at, clipboard->text(QClipboard::Selection));
    }
    event->accept();
}

void QueryLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int at = PositionAt(qRound(event->position().x()));
        // One further than the click, since a step back from the very start of a word would reach
        // the word before. In "ab cd" a click at 3 steps back from 4 to 3, then on to 5, and
        // selects "cd".
        const int from = Step(std::min(static_cast<int>(text().size()), at + 1), -1, QTextLayout::SkipWords);
        const int to = Step(from, 1, QTextLayout::SkipWords);
        if (to > from) setSelection(from, to - from);
    }
    event->accept();
}

void QueryLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's own menu, in its own words, opened without waiting for it.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char* words, QKeySequence::StandardKey key, bool enabled, auto act) {
        // Looked up in QLineEdit's own context, so the words must match Qt's source strings
        // exactly to be found in its translations.
        QString label = QCoreApplication::translate("QLineEdit", words);
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        // A menu shows what follows the tab in its shortcut column; the action itself gets no
        // shortcut.
        if (!shortcut.isEmpty()) label += QLatin1Char('\t') + shortcut;
        QAction* action = menu->addAction(label, this, act);
        action->setEnabled(enabled);
        return action;
    };
    const bool editable = !isReadOnly();
    add("&Undo", QKeySequence::Undo, editable && CanUndo(), [this] { Undo(); })->setObjectName(QStringLiteral("edit-undo"));
    add("&Redo", QKeySequence::Redo, editable && CanRedo(), [this] { Redo(); })->setObjectName(QStringLiteral("edit-redo"));
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, editable && hasSelectedText(), [this] {
        CopySelection();
        RemoveSelection();
    })->setObjectName(QStringLiteral("edit-cut"));
    add("&Copy", QKeySequence::Copy, hasSelectedText(), [this] { CopySelection(); })
        ->setObjectName(QStringLiteral("edit-copy"));
    add("&Paste", QKeySequence::Paste, editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { Paste(); })
        ->setObjectName(QStringLiteral("edit-paste"));
    // UnknownKey has no key sequence, so the label stays without one.
    add("Delete", QKeySequence::UnknownKey, editable && hasSelectedText(), [this] { RemoveSelection(); })
        ->setObjectName(QStringLiteral("edit-delete"));
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); })
        ->setObjectName(QStringLiteral("select-all"));
    menu->popup(event->globalPos());
    event->accept();
}

void QueryLineEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!isReadOnly() && event->mimeData()->hasText()) {
        event->acceptProposedAction();
        // The cursor shows where the text would land, and moving it also scrolls the line.
        setCursorPosition(PositionAt(qRound(event->position().x())));
    } else {
        event->ignore();
    }
}

void QueryLineEdit::dropEvent(QDropEvent* event) {
    const QString dropped = event->mimeData()->text();
    if (isReadOnly() || dropped.isEmpty()) {
        event->ignore();
        return;
    }
    const int at = PositionAt(qRound(event->position().x()));
    Replace(at, at, dropped);
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void QueryLineEdit::focusInEvent(QFocusEvent* event) {
    // Set before the base's handler, which may change the selection and so start the blinking
    // through the slots. The flag is kept here because a combo box around this box can hold the
    // focus itself and hand on the events.
    focused_ = true;
    QLineEdit::focusInEvent(event);
    RestartBlink();
    update();
}

void QueryLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    focused_ = false;
    // What was being composed is dropped from the display when the focus goes.
    preedit_.clear();
    blink_.stop();
    update();
}

void QueryLineEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // A new width moves no cursor, so no signal would call this.
    Follow();
}
