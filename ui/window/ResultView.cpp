/*
 * Shows and edits a long list of lines while laying out little more than the stretch in sight. The
 * text is an ordered list of pieces: a piece is either a run of rows, read by number from a table
 * held elsewhere, or lines of its own left by an edit, with the row they came from beside them.
 * AppendRows grows the end without an undo step; edits go through Replace, which saves the state,
 * swaps the lines in ReplaceLines and has Edited drop the layouts. Pieces, layouts and the scroll
 * bar are all addressed by line number, so after pieces_ changes, Reindex must run before a line
 * is looked up. TextEdited and CursorMoved then let ResultBox work out the current row again.
 */
#include "ResultView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "RowLayout.h"

namespace {

// At most this many edits are kept to take back.
constexpr std::size_t kUndoSteps = 100;
// Layouts kept for lines out of sight before all are dropped.
constexpr std::size_t kKeptLayouts = 512;

// A line as the text gives it out: breaks within it read as line breaks.
void AppendAsText(QString& out, QStringView line) {
    const qsizetype start = out.size();
    out += line;
    // Starts at the part just added, so text already in out stays as it is. One code unit gives
    // one code unit, so lengths and columns hold.
    for (qsizetype i = start; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (c == u'\r' || c == 0x2028 || c == 0x2029) out[i] = QLatin1Char('\n');
        else if (c == 0x00A0) out[i] = QLatin1Char(' ');
    }
}

// True when position i would part a surrogate pair. For "a" followed by one paired character
// (units 0, 1, 2) it holds at 2, but not at 1 or at the end, 3. A low half without its high half
// does not count.
bool IsLow(QStringView text, qsizetype i) { return i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate(); }

}  // namespace

ResultView::ResultView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Lets Qt join fast key presses into one event, so Insert can be handed several characters at
    // once.
    setAttribute(Qt::WA_KeyCompression);
    // The bar counts lines, not pixels, so one step is one line.
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollBar();
}

ResultView::~ResultView() = default;

// The table is borrowed: pieces keep row numbers and LineView reads the text through this pointer,
// so it must stay valid while it is set. Rows it already holds do not appear until AppendRows is
// called, because Clear sets appended_ to 0.
void ResultView::SetRows(const stroke::QueryRows* rows) {
    rows_ = rows;
    Clear();
}

void ResultView::Clear() {
    pieces_.clear();
    starts_.clear();
    total_ = 0;
    appended_ = 0;
    // The steps name rows by number, and those numbers may read as other text once the table is
    // filled anew, so they cannot outlive a clear.
    undo_.clear();
    redo_.clear();
    preedit_.clear();
    typing_ = false;
    cursor_ = anchor_ = {};
    preferredX_ = -1;
    marked_ = -1;
    extraBottom_ = 0;
    ForgetLayouts();
    verticalScrollBar()->setValue(0);
    UpdateScrollBar();
    viewport()->update();
    emit CursorMoved();
}

// Takes the next rows of the table, from appended_ on, to the end of the text. This is no edit: no
// step is pushed and TextEdited is not sent. Lines already there keep their numbers, so their
// layouts stay good.
void ResultView::AppendRows(qsizetype count) {
    if (count <= 0 || !rows_) return;
    const qsizetype first = appended_;
    // Never past what the table holds: with 10 rows there, 8 of them appended, a count of 5 adds
    // 2.
    count = std::min<qsizetype>(count, static_cast<qsizetype>(rows_->Count()) - first);
    if (count <= 0) return;
    const qsizetype oldTotal = total_;
    if (oldTotal == 0) ForgetLayouts();  // the empty line shown is the first row now
    // Rows that carry straight on widen the last piece, so {0, 100} and 50 more become {0, 150}.
    // After an edit of the last line the tail is a text piece and a new run begins. Either way the
    // earlier starts do not move, so Reindex is not needed.
    if (!pieces_.empty() && pieces_.back().IsRows() && pieces_.back().first + pieces_.back().count == first) {
        pieces_.back().count += count;
    } else {
        pieces_.push_back({first, count, {}, {}});
        starts_.push_back(total_);
    }
    total_ += count;
    appended_ += count;
    UpdateScrollBar();
    // Only new lines in sight are painted.
    const qsizetype top = TopLine();
    if (oldTotal <= top + LinesPerPage() + 1) viewport()->update();
}

// Goes through Replace, so the old text can be had back with Undo.
void ResultView::SetText(const QString& text) {
    const TextPlace end{LineCount() - 1, LineView(LineCount() - 1).size()};
    Replace({0, 0}, end, text);
    SetCursor({0, 0});
}

// Lines and pieces.

std::pair<std::size_t, qsizetype> ResultView::Locate(qsizetype line) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), line);
    const auto index = static_cast<std::size_t>(std::distance(starts_.begin(), it) - 1);
    return {index, line - starts_[index]};
}

// Gives a view that owns nothing: it points into a piece or the table and must not be kept over an
// edit. Use LineText for a copy. A line out of range reads as empty, which is also how a box
// without pieces shows its one empty line.
QStringView ResultView::LineView(qsizetype line) const {
    if (line < 0 || line >= total_) return {};
    const auto [index, offset] = Locate(line);
    const Piece& piece = pieces_[index];
    if (!piece.IsRows()) return piece.lines[offset];
    if (!rows_) return {};
    const std::u16string_view text = rows_->TextAt(static_cast<std::size_t>(piece.first + offset));
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

QString ResultView::LineText(qsizetype line) const { return LineView(line).toString(); }

qsizetype ResultView::LineRow(qsizetype line) const {
    if (line < 0 || line >= total_) return -1;
    const auto [index, offset] = Locate(line);
    const Piece& piece = pieces_[index];
    return piece.IsRows() ? piece.first + offset : -1;
}

// Unlike LineRow, this also answers for edited lines, with the row they were made from or -1. It
// is a hint and no proof that the line still reads as that row; ResultBox::RowOf compares the text
// before it believes it.
qsizetype ResultView::LineOrigin(qsizetype line) const {
    if (line < 0 || line >= total_) return -1;
    const auto [index, offset] = Locate(line);
    const Piece& piece = pieces_[index];
    return piece.IsRows() ? piece.first + offset : piece.origins[offset];
}

// Finds rows that still stand in a run. One whose line was edited gives -1 even if its text is
// unchanged, and ResultBox::Choose then searches line by line.
qsizetype ResultView::LineOfRow(qsizetype row) const {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        if (piece.IsRows() && row >= piece.first && row < piece.first + piece.count) return starts_[i] + row - piece.first;
    }
    return -1;
}

void ResultView::SplitAt(qsizetype line) {
    if (line <= 0 || line >= total_) return;
    const auto [index, offset] = Locate(line);
    if (offset == 0) return;
    Piece& piece = pieces_[index];
    Piece rest;
    if (piece.IsRows()) {
        rest.first = piece.first + offset;
        rest.count = piece.count - offset;
        piece.count = offset;
    } else {
        rest.lines = piece.lines.mid(offset);
        rest.origins = piece.origins.mid(offset);
        piece.lines.resize(offset);
        piece.origins.resize(offset);
    }
    // Comes last because the insertion may move the pieces in memory, after which the reference
    // piece must not be used.
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(rest));
    Reindex();
}

// Works out starts_ and total_ afresh from the pieces. Locate relies on both, so whatever changes
// pieces_ calls this before the next lookup; AppendRows keeps them right by itself.
void ResultView::Reindex() {
    starts_.resize(pieces_.size());
    qsizetype at = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        starts_[i] = at;
        at += pieces_[i].Size();
    }
    total_ = at;
}

void ResultView::ReplaceLines(qsizetype first, qsizetype last, QStringList lines, QList<qsizetype> origins) {
    // Lines first..last (inclusive; none when last < first) give way to lines.
    std::size_t from = pieces_.size(), to = pieces_.size();
    if (total_ > 0) {
        SplitAt(first);
        SplitAt(last + 1);
        from = first >= total_ ? pieces_.size() : Locate(first).first;
        to = last + 1 >= total_ ? pieces_.size() : Locate(last + 1).first;
        if (last < first) to = from;
    }
    const auto at = pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(from),
                                  pieces_.begin() + static_cast<std::ptrdiff_t>(to));
    // Needs as many origins as lines, since LineOrigin and SplitAt use the same offset for both
    // lists. An empty list of lines adds no piece.
    if (!lines.isEmpty()) pieces_.insert(at, Piece{-1, 0, std::move(lines), std::move(origins)});
    Reindex();
}

// Saves the state as it stands, so it must run before the change it is to take back. A new edit
// also ends what could be redone, and step 101 pushes out the oldest.
void ResultView::PushUndo() {
    undo_.push_back(Now());
    if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
    redo_.clear();
}

// The common end of Replace and Restore. Layouts are kept by line number, and an edit may have
// moved the lines, so they all go. The extra scroll range was found for the old text and goes too.
// CursorMoved is left to the callers.
void ResultView::Edited() {
    ForgetLayouts();
    extraBottom_ = 0;
    if (marked_ >= total_) marked_ = -1;
    UpdateScrollBar();
    viewport()->update();
    emit TextEdited();
}

TextPlace ResultView::Clamped(TextPlace place) const {
    // The line is settled first, because the limit of the column is that line's length.
    place.line = std::clamp<qsizetype>(place.line, 0, LineCount() - 1);
    const QStringView text = LineView(place.line);
    place.column = std::clamp<qsizetype>(place.column, 0, text.size());
    if (IsLow(text, place.column)) --place.column;  // not between the halves of a character
    return place;
}

// The ends may come in either order, so callers can pass cursor_ and anchor_ as they are. An empty
// text over an empty range leaves no undo step, which is why Delete at the very end of the text
// costs nothing.
void ResultView::Replace(TextPlace from, TextPlace to, const QString& text) {
    from = Clamped(from);
    to = Clamped(to);
    if (to < from) std::swap(from, to);
    if (from == to && text.isEmpty()) return;
    PushUndo();
    typing_ = false;
    // Whole lines are replaced, so what stays of the first and last is copied out and joined on
    // again. Putting "X\nY" over {0, 2} to {1, 1} in "abcd", "efg" keeps "ab" and "fg" and gives
    // "abX", "Yfg".
    const QString head = LineText(from.line).left(from.column);
    const QString tail = LineText(to.line).mid(to.column);
    QStringList lines = (head + text + tail).split(QLatin1Char('\n'));
    QList<qsizetype> origins(lines.size(), -1);
    // The first new line comes of the first line edited, the last of the last.
    const qsizetype firstOrigin = LineOrigin(from.line), lastOrigin = LineOrigin(to.line);
    if (lines.size() == 1) {
        origins[0] = from.column == 0 && !tail.isEmpty() && head.isEmpty() && text.isEmpty() ? lastOrigin : firstOrigin;
    } else {
        origins.front() = firstOrigin;
        origins.back() = lastOrigin;
    }
    const qsizetype lastLine = lines.size() - 1;
    // The cursor belongs after the new text and before the tail. In "Yfg" with the tail "fg" that
    // is 3 - 2 = 1.
    const qsizetype endColumn = lines.back().size() - tail.size();
    // A box without pieces is still addressed as {0, 0}, but there is no line to take out; -1 says
    // so.
    ReplaceLines(from.line, total_ == 0 ? -1 : to.line, std::move(lines), std::move(origins));
    // Set before Edited, so that whoever hears TextEdited finds the cursor in the new text.
    // EnsureCursorVisible comes after it, as it needs the old layouts gone and the scroll range
    // renewed.
    cursor_ = anchor_ = {from.line + lastLine, endColumn};
    preferredX_ = -1;
    Edited();
    EnsureCursorVisible();
    RestartBlink();
    emit CursorMoved();
}

void ResultView::Insert(const QString& text) {
    // Typing joins the last step while nothing has ended the run: a cursor move, an undo or a line
    // break clears typing_. Two code units are allowed because one character may be a surrogate
    // pair.
    const bool joins = typing_ && !undo_.empty() && !HasSelection() && !text.isEmpty() && text.size() <= 2 && !text.contains(QLatin1Char('\n'));
    const TextPlace at = cursor_;
    if (joins) {
        // Typing on in a line: the same step to take back.
        Step kept = std::move(undo_.back());
        // Replace pushes a step of its own, which is then overwritten by the kept one, so typing
        // "abc" leaves a single step from before the "a". Popping first also keeps the count down:
        // with 100 steps, Replace makes it 99 + 1 and the oldest is not pushed out.
        undo_.pop_back();
        Replace(at, at, text);
        undo_.back() = std::move(kept);
    } else {
        Replace(std::min(cursor_, anchor_), std::max(cursor_, anchor_), text);
    }
    // Set last, because Replace clears it.
    typing_ = !text.contains(QLatin1Char('\n'));
}

bool ResultView::Undo() {
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // The present state goes to the other list before Restore overwrites it. PushUndo would not do
    // here, since it empties redo_.
    redo_.push_back(Now());
    Restore(std::move(step));
    return true;
}

bool ResultView::Redo() {
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(Now());
    Restore(std::move(step));
    return true;
}

void ResultView::Restore(Step step) {
    // Remembered before the step's count replaces it. If the step was taken at 100 rows and 150
    // are there now, the old pieces come back and AppendRows adds the 50 at the end. It reads both
    // appended_ and total_, so the count and Reindex must come first.
    const qsizetype appended = appended_;
    pieces_ = std::move(step.pieces);
    appended_ = step.appended;
    Reindex();
    // Rows made since the step stay.
    if (appended > appended_) AppendRows(appended - appended_);
    typing_ = false;
    cursor_ = Clamped(step.cursor);
    anchor_ = Clamped(step.anchor);
    Edited();
    EnsureCursorVisible();
    emit CursorMoved();
}

// Needs from <= to; the callers sort the ends.
QString ResultView::TextBetween(TextPlace from, TextPlace to) const {
    QString out;
    if (from.line == to.line) {
        AppendAsText(out, LineView(from.line).mid(from.column, to.column - from.column));
        return out;
    }
    qsizetype size = 0;
    // An upper bound to reserve once: full line lengths plus a break for each. For "ab" and "cd"
    // that is 6, where 5 are used.
    for (qsizetype line = from.line; line <= to.line; ++line) size += LineView(line).size() + 1;
    out.reserve(size);
    for (qsizetype line = from.line; line <= to.line; ++line) {
        if (line > from.line) out += QLatin1Char('\n');
        const QStringView text = LineView(line);
        if (line == from.line) AppendAsText(out, text.mid(from.column));
        else if (line == to.line) AppendAsText(out, text.left(to.column));
        else AppendAsText(out, text);
    }
    return out;
}

QString ResultView::Text() const {
    return TextBetween({0, 0}, {LineCount() - 1, LineView(LineCount() - 1).size()});
}

QString ResultView::SelectedText() const { return TextBetween(std::min(cursor_, anchor_), std::max(cursor_, anchor_)); }

// The cursor and the selection.

void ResultView::SetCursor(TextPlace place, bool keepAnchor) {
    place = Clamped(place);
    const TextPlace anchor = keepAnchor ? anchor_ : place;
    // These end even when the cursor stays put, so a click on the same spot still begins a new
    // undo step. Whoever wants to keep the x must set it again afterwards, as upDown does.
    typing_ = false;
    preferredX_ = -1;
    RestartBlink();
    // Without a change no signal goes out, so listeners do no work for it.
    if (place == cursor_ && anchor == anchor_) return;
    if (!preedit_.isEmpty()) ForgetLayouts();  // the composed text goes along
    cursor_ = place;
    anchor_ = anchor;
    viewport()->update();
    emit CursorMoved();
}

void ResultView::Select(TextPlace anchor, TextPlace cursor) {
    SetCursor(anchor);
    SetCursor(cursor, true);
}

void ResultView::SelectAll() {
    Select({0, 0}, {LineCount() - 1, LineView(LineCount() - 1).size()});
    preferredX_ = -1;
}

void ResultView::Copy() const {
    if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void ResultView::Cut() {
    if (!HasSelection()) return;
    Copy();
    Replace(cursor_, anchor_, {});
}

void ResultView::Paste() {
    QString text = QGuiApplication::clipboard()->text();
    // Replace splits at \n alone, so other line ends are turned into it. The pair goes first: the
    // other way round, "a\r\nb" would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty() || HasSelection()) Insert(text);
    // What is typed after a paste becomes a step of its own.
    typing_ = false;
}

void ResultView::SetMarkedLine(qsizetype line) {
    // The mark is a plain line number that does not travel with edits; ResultBox sets it anew
    // after each change.
    if (line >= total_) line = -1;
    if (line == marked_) return;
    marked_ = line;
    viewport()->update();
}

// Gives the place one character or word away without moving the cursor. The deleting keys use it
// for the other end of what they take: at column 0, Left gives the end of the line before, so
// Backspace there removes just the break. At either end of the text the place comes back
// unchanged.
TextPlace ResultView::Moved(TextPlace place, int key, bool word) const {
    const QStringView text = LineView(place.line);
    switch (key) {
        case Qt::Key_Left:
            if (place.column == 0) {
                if (place.line > 0) place = {place.line - 1, LineView(place.line - 1).size()};
                return place;
            }
            // Left skips spaces and then a word, Right a word and then spaces, so both stop at the
            // start of a word: in "ab cd", Left from 5 and Right from 0 both give 3.
            if (word) {
                while (place.column > 0 && text[place.column - 1].isSpace()) --place.column;
                while (place.column > 0 && !text[place.column - 1].isSpace()) --place.column;
                return place;
            }
            --place.column;
            // Landing between the halves of a surrogate pair means one unit more, so a character
            // is stepped over whole.
            if (IsLow(text, place.column)) --place.column;
            return place;
        case Qt::Key_Right:
            if (place.column >= text.size()) {
                if (place.line + 1 < LineCount()) place = {place.line + 1, 0};
                return place;
            }
            if (word) {
                while (place.column < text.size() && !text[place.column].isSpace()) ++place.column;
                while (place.column < text.size() && text[place.column].isSpace()) ++place.column;
                return place;
            }
            ++place.column;
            if (IsLow(text, place.column)) ++place.column;
            return place;
        default:
            return place;
    }
}

// Scrolling and layout.

qreal ResultView::LineHeightGuess() const { return std::max<qreal>(1, QFontMetricsF(font()).height()); }

// A guess that takes every line as unwrapped; wrapped lines fill the view sooner. It is at least
// 1, so Page Up and Page Down move even in a tiny box.
int ResultView::LinesPerPage() const {
    return std::max(1, static_cast<int>((viewport()->height() - Margin()) / LineHeightGuess()));
}

void ResultView::UpdateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int page = LinesPerPage();
    // The highest top line: 100 lines at 20 to a page give 80. As the page is a guess,
    // extraBottom_ widens the range where wrapped lines need it; 3 would make it 83.
    const qsizetype most = std::max<qsizetype>(0, total_ - page + extraBottom_);
    const int max = static_cast<int>(std::min<qsizetype>(most, std::numeric_limits<int>::max()));
    bar->setPageStep(page);
    if (bar->maximum() != max) bar->setRange(0, max);
}

qsizetype ResultView::TopLine() const { return std::clamp<qsizetype>(verticalScrollBar()->value(), 0, LineCount() - 1); }

// Lines differ in height, so the view is painted anew and not shifted.
void ResultView::scrollContentsBy(int, int) { viewport()->update(); }

void ResultView::ForgetLayouts() const { layouts_.clear(); }

QTextLayout* ResultView::Layout(qsizetype line) const {
    const int width = viewport()->width();
    // Wrapping depends on the width, so a new one voids every layout. Testing it here means a
    // resize that changes only the height keeps them.
    if (width != layoutWidth_) {
        ForgetLayouts();
        layoutWidth_ = width;
    }
    if (const auto it = layouts_.find(line); it != layouts_.end()) return it->second.get();
    // All layouts go at once when 512 are kept, so a pointer from this method must not be used
    // after a further call for another line.
    if (layouts_.size() >= kKeptLayouts) ForgetLayouts();
    auto layout = std::make_unique<QTextLayout>(LineText(line));
    // The composed text lives in the cursor line's layout alone and is no part of the text. That
    // is why moving the cursor or composing on must drop this layout.
    if (!preedit_.isEmpty() && line == cursor_.line) layout->setPreeditArea(static_cast<int>(cursor_.column), preedit_);
    // Before the viewport has a width, 1048576 stands in, so a line is not wrapped to nothing.
    RowLayout::LayOut(*layout, font(), width > 0 ? width : 1 << 20, Margin());
    ++laidOut_;
    return layouts_.emplace(line, std::move(layout)).first->second.get();
}

const QTextLayout* ResultView::LayoutOf(qsizetype line) const {
    return line >= 0 && line < LineCount() ? Layout(line) : nullptr;
}

// Scrolls as little as it can: up to the cursor's line if that is above, down just until it ends
// in sight if it is below, and otherwise not at all.
void ResultView::EnsureCursorVisible() {
    const qsizetype line = cursor_.line;
    const qsizetype top = TopLine();
    QScrollBar* bar = verticalScrollBar();
    if (line < top) {
        bar->setValue(static_cast<int>(line));
        return;
    }
    // The lines from top to the cursor's, laid out: does its line fit?
    const int height = viewport()->height();
    qreal y = Margin();
    for (qsizetype at = top; at <= line; ++at) {
        y += Layout(at)->boundingRect().height();
        // Stops at the bottom of the view, so a cursor thousands of lines below does not lay out
        // everything between.
        if (y > height && at < line) break;
    }
    if (y <= height) return;
    // The first line from which the cursor's line ends in sight.
    qreal reach = Margin() + Layout(line)->boundingRect().height();
    qsizetype first = line;
    // Takes in lines above while they fit. With a height of 100, a margin of 4 and lines of 20,
    // reach goes 24, 44, 64, 84 and stops before 104, so the top is three lines above the
    // cursor's. A line taller than the view gets the top itself.
    while (first > 0) {
        const qreal above = Layout(first - 1)->boundingRect().height();
        if (reach + above > height) break;
        reach += above;
        --first;
    }
    if (first > bar->maximum()) {
        extraBottom_ += static_cast<int>(first - bar->maximum());
        UpdateScrollBar();
    }
    bar->setValue(static_cast<int>(first));
}

// In viewport coordinates. A null rectangle means the line is out of sight, which PlaceRect passes
// on and the blink timer tests.
QRect ResultView::LineRect(qsizetype line) const {
    const qsizetype top = TopLine();
    if (line < top) return {};
    qreal y = Margin();
    const int height = viewport()->height();
    for (qsizetype at = top; at < LineCount() && y < height; ++at) {
        const qreal h = Layout(at)->boundingRect().height();
        if (at == line) return QRect(0, static_cast<int>(y), viewport()->width(), static_cast<int>(std::ceil(h)));
        y += h;
    }
    return {};
}

QRect ResultView::PlaceRect(TextPlace place) const {
    place = Clamped(place);
    const QRect line = LineRect(place.line);
    if (line.isNull()) return {};
    const QTextLayout* layout = Layout(place.line);
    const QTextLine shown = layout->lineForTextPosition(static_cast<int>(place.column));
    if (!shown.isValid()) return QRect(Margin(), line.top(), 1, line.height());
    const qreal x = shown.cursorToX(static_cast<int>(place.column));
    return QRect(static_cast<int>(x), line.top() + static_cast<int>(shown.y()), 1, static_cast<int>(std::ceil(shown.height())));
}

TextPlace ResultView::PlaceAt(QPoint point) const {
    const qsizetype top = TopLine();
    qreal y = Margin();
    const int height = viewport()->height();
    qsizetype at = top;
    for (; at < LineCount(); ++at) {
        const QTextLayout* layout = Layout(at);
        const qreal h = layout->boundingRect().height();
        // The last line of the text or of the view takes every point below its top that is left,
        // so a drag past the edge still gives a place.
        const bool last = at + 1 >= LineCount() || y + h >= height;
        if (point.y() >= y + h && at + 1 >= LineCount()) return {at, layout->text().size()};  // below the text: its end
        if (point.y() < y + h || last) {
            const qreal inside = point.y() - y;
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine shown = layout->lineAt(i);
                if (inside < shown.y() + shown.height() || i + 1 == layout->lineCount()) {
                    if (point.y() < Margin() && at == top) return {at, shown.xToCursor(point.x())};
                    return Clamped({at, shown.xToCursor(point.x())});
                }
            }
            return {at, 0};
        }
        y += h;
    }
    return Clamped({at, 0});
}

void ResultView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The extra range was found for the old height and wrapping. The layouts are not dropped here,
    // since Layout does that itself when the width differs.
    extraBottom_ = 0;
    UpdateScrollBar();
}

void ResultView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The layouts hold the old font, and the font's height also sets the lines per page, so
        // the scroll range follows.
        ForgetLayouts();
        UpdateScrollBar();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void ResultView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const TextPlace from = std::min(cursor_, anchor_), to = std::max(cursor_, anchor_);
    const bool focused = hasFocus();
    const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
    qreal y = Margin();
    qsizetype line = TopLine();
    // Starts at the top line and ends at the bottom edge, so the cost goes by the view and not by
    // the length of the text.
    for (; line < LineCount() && y < height; ++line) {
        QTextLayout* layout = Layout(line);
        const qreal h = layout->boundingRect().height();
        // Drawn first, so that the selection and the text lie over the mark.
        if (line == marked_) painter.fillRect(QRectF(0, y, width, h), markColour_);
        QList<QTextLayout::FormatRange> selections;
        if (from.line <= line && line <= to.line && from != to) {
            const qsizetype size = layout->text().size();
            const qsizetype start = line == from.line ? from.column : 0;
            const qsizetype end = line == to.line ? to.column : size;
            QTextCharFormat selected;
            selected.setBackground(colours.brush(group, QPalette::Highlight));
            selected.setForeground(colours.brush(group, QPalette::HighlightedText));
            if (end > start) selections.append({static_cast<int>(start), static_cast<int>(end - start), selected});
            // A selected line end shows as a little of the line past its text.
            if (line < to.line) {
                const QTextLine last = layout->lineAt(layout->lineCount() - 1);
                const qreal x = last.naturalTextWidth() + last.x();
                painter.fillRect(QRectF(x, y + last.y(), QFontMetricsF(font()).averageCharWidth(), last.height()),
                                 colours.brush(group, QPalette::Highlight));
            }
        }
        painter.setPen(colours.color(group, QPalette::Text));
        layout->draw(&painter, QPointF(0, y), selections);
        if (line == cursor_.line && focused && cursorShown_) {
            painter.setPen(colours.color(group, QPalette::Text));
            // The layout counts the composed text in its cursor positions, so the cursor stands
            // after it: column 4 with 2 units composed is drawn at 6.
            layout->drawCursor(&painter, QPointF(0, y), static_cast<int>(cursor_.column + preedit_.size()), 1);
        }
        y += h;
    }
    // At the end of the text, the last line must come into sight whole.
    if ((line < LineCount() || y > height) && TopLine() >= verticalScrollBar()->maximum() && TopLine() + 1 < LineCount()) {
        ++extraBottom_;
        UpdateScrollBar();
    }
}

// The user's keys, mouse and input method.

bool ResultView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The box's own editing keys are not shortcuts of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editing = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
                             key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo) ||
                             key->matches(QKeySequence::Redo) ||
                             key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Delete) ||
                             key->matches(QKeySequence::MoveToStartOfDocument) ||
                             key->matches(QKeySequence::MoveToEndOfDocument);
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (editing || printable) {
            // Accepting the override makes Qt send the key as an ordinary press, so it reaches
            // keyPressEvent and does not set off a shortcut of the window.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ResultView::keyPressEvent(QKeyEvent* event) {
    const auto move = [&](TextPlace place, bool keep) {
        SetCursor(place, keep);
        EnsureCursorVisible();
    };
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Up and Down go by the lines shown (a wrapped line is several), Page Up
    // and Page Down by a page of the box's lines; the x of the column is kept.
    const auto upDown = [&](qsizetype lines, bool byPage) {
        const QTextLayout* layout = Layout(cursor_.line);
        const QTextLine shown = layout->lineForTextPosition(static_cast<int>(cursor_.column));
        const int visual = shown.isValid() ? shown.lineNumber() : 0;
        // A run of Up and Down aims at the x where it began, so passing a short line does not pull
        // the cursor left for good. -1 means no run is under way.
        const qreal x = preferredX_ >= 0 ? static_cast<qreal>(preferredX_)
                                         : (shown.isValid() ? shown.cursorToX(static_cast<int>(cursor_.column)) : 0);
        TextPlace place = cursor_;
        if (!byPage && lines > 0 && visual + 1 < layout->lineCount()) {
            place.column = layout->lineAt(visual + 1).xToCursor(x);
        } else if (!byPage && lines < 0 && visual > 0) {
            place.column = layout->lineAt(visual - 1).xToCursor(x);
        } else {
            const qsizetype target = std::clamp<qsizetype>(cursor_.line + lines, 0, LineCount() - 1);
            // There is no further line that way: up goes to the start of the line, down to its
            // end.
            if (target == cursor_.line) {
                place.column = lines < 0 ? 0 : LineView(target).size();
            } else {
                const QTextLayout* next = Layout(target);
                // Up by one line enters the line above from below, at its last wrapped line; the
                // other moves enter at the first.
                const QTextLine line = lines < 0 && !byPage ? next->lineAt(next->lineCount() - 1) : next->lineAt(0);
                place = {target, line.isValid() ? line.xToCursor(x) : 0};
            }
        }
        move(place, shift);
        // After the move, because SetCursor clears it.
        preferredX_ = static_cast<qsizetype>(x);
    };
    if (event == QKeySequence::SelectAll) {
        SelectAll();
    } else if (event == QKeySequence::Copy) {
        Copy();
    } else if (event == QKeySequence::Cut) {
        Cut();
    } else if (event == QKeySequence::Paste) {
        Paste();
    } else if (event == QKeySequence::Undo) {
        Undo();
    } else if (event == QKeySequence::Redo) {
        Redo();
    } else if (event == QKeySequence::MoveToStartOfDocument || event == QKeySequence::SelectStartOfDocument) {
        move({0, 0}, shift);
    } else if (event == QKeySequence::MoveToEndOfDocument || event == QKeySequence::SelectEndOfDocument) {
        move({LineCount() - 1, LineView(LineCount() - 1).size()}, shift);
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::SelectStartOfLine) {
        move({cursor_.line, 0}, shift);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::SelectEndOfLine) {
        move({cursor_.line, LineView(cursor_.line).size()}, shift);
    } else if (event == QKeySequence::MoveToNextLine || event == QKeySequence::SelectNextLine) {
        upDown(1, false);
    } else if (event == QKeySequence::MoveToPreviousLine || event == QKeySequence::SelectPreviousLine) {
        upDown(-1, false);
    } else if (event == QKeySequence::MoveToNextPage || event == QKeySequence::SelectNextPage) {
        upDown(LinesPerPage(), true);
    } else if (event == QKeySequence::MoveToPreviousPage || event == QKeySequence::SelectPreviousPage) {
        upDown(-LinesPerPage(), true);
    } else if (event == QKeySequence::MoveToNextWord || event == QKeySequence::SelectNextWord) {
        move(Moved(cursor_, Qt::Key_Right, true), shift);
    } else if (event == QKeySequence::MoveToPreviousWord || event == QKeySequence::SelectPreviousWord) {
        move(Moved(cursor_, Qt::Key_Left, true), shift);
    } else if (event == QKeySequence::MoveToNextChar || event == QKeySequence::SelectNextChar) {
        // With a selection and no Shift, the arrow only drops the selection and lands on its far
        // end, without going a character further.
        move(!shift && HasSelection() ? std::max(cursor_, anchor_) : Moved(cursor_, Qt::Key_Right, false), shift);
    } else if (event == QKeySequence::MoveToPreviousChar || event == QKeySequence::SelectPreviousChar) {
        move(!shift && HasSelection() ? std::min(cursor_, anchor_) : Moved(cursor_, Qt::Key_Left, false), shift);
    } else if (event == QKeySequence::DeleteStartOfWord) {
        if (HasSelection()) Replace(cursor_, anchor_, {});
        else Replace(Moved(cursor_, Qt::Key_Left, true), cursor_, {});
    } else if (event == QKeySequence::DeleteEndOfWord) {
        if (HasSelection()) Replace(cursor_, anchor_, {});
        else Replace(cursor_, Moved(cursor_, Qt::Key_Right, true), {});
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        if (HasSelection()) Replace(cursor_, anchor_, {});
        else if (cursor_ != TextPlace{}) Replace(Moved(cursor_, Qt::Key_Left, false), cursor_, {});
    } else if (event == QKeySequence::Delete) {
        if (HasSelection()) Replace(cursor_, anchor_, {});
        else Replace(cursor_, Moved(cursor_, Qt::Key_Right, false), {});
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Insert(QStringLiteral("\n"));
    } else if (const QString text = event->text();
               !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        Insert(text);
    } else {
        // Left to the parent widgets, which may have a use for the key.
        event->ignore();
        return;
    }
    event->accept();
}

void ResultView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetCursor(PlaceAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
        preferredX_ = -1;
        dragging_ = true;
    }
    event->accept();
}

void ResultView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    // Outside the box each move event scrolls one line, and PlaceAt then reads the new top, so the
    // selection grows by what came into sight.
    if (at.y() < 0) bar->setValue(bar->value() - 1);
    else if (at.y() > viewport()->height()) bar->setValue(bar->value() + 1);
    SetCursor(PlaceAt(at), true);
}

void ResultView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Platforms with a separate mouse selection, such as X11, get the text once the drag is
        // done and not at every move.
        if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}

void ResultView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const TextPlace place = PlaceAt(event->position().toPoint());
    // Comes before the signal, because ResultBox answers LineActivated by reading the cursor's
    // line.
    SetCursor(place);
    emit LineActivated(place.line);
}

void ResultView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) Insert(event->commitString());
    // What is being composed shows at the cursor, in its line's layout.
    if (event->preeditString() != preedit_) {
        preedit_ = event->preeditString();
        // One layout is enough, as only the cursor's line shows composed text. The committed text
        // went in above, so cursor_.line is already where the new composition belongs.
        layouts_.erase(cursor_.line);
        viewport()->update();
    }
    event->accept();
}

QVariant ResultView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:  // in the box's coordinates, where the viewport lies within its frame
            return QRectF(PlaceRect(cursor_).translated(viewport()->pos()));
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(cursor_.column);
        case Qt::ImAnchorPosition:
            // Input methods are told of the cursor's line alone, so positions are columns in it.
            // An anchor in another line has no number there and is given as the cursor, which
            // reads as no selection within the line.
            return static_cast<int>(anchor_.line == cursor_.line ? anchor_.column : cursor_.column);
        case Qt::ImSurroundingText:
            return LineText(cursor_.line);
        case Qt::ImCurrentSelection:
            return SelectedText();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void ResultView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu of a Qt text box, in its words (and their translations).
    const auto text = [](const char* source) { return QCoreApplication::translate("QWidgetTextControl", source); };
    auto* menu = new QMenu(this);
    // popup() returns at once and the menu lives on, so it has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char* source, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction* action = menu->addAction(text(source), this, slot);
        // Shows the key beside the entry.
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    add("&Undo", QKeySequence::Undo, CanUndo(), [this] { Undo(); });
    add("&Redo", QKeySequence::Redo, CanRedo(), [this] { Redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, HasSelection(), [this] { Cut(); });
    add("&Copy", QKeySequence::Copy, HasSelection(), [this] { Copy(); });
    add("&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(), [this] { Paste(); });
    add("Delete", QKeySequence::UnknownKey, HasSelection(), [this] { Replace(cursor_, anchor_, {}); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, true, [this] { SelectAll(); });
    menu->popup(event->globalPos());
}

void ResultView::focusInEvent(QFocusEvent* event) {
    RestartBlink();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void ResultView::focusOutEvent(QFocusEvent* event) {
    blink_.stop();
    // The cursor is painted only with the focus, and the selection changes its colours, so the
    // view is painted again.
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// Runs at cursor moves and edits, so the cursor shows steadily while it is in use.
void ResultView::RestartBlink() {
    cursorShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time is a whole cycle, on and off: 1000 ms means a change every 500. Zero or less
    // asks for no blinking, and the cursor then stays shown.
    if (hasFocus() && flash > 0) blink_.start(flash / 2, this);
    else blink_.stop();
}

void ResultView::timerEvent(QTimerEvent* event) {
    // The scroll area may have timers of its own, which go on to it.
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    cursorShown_ = !cursorShown_;
    const QRect at = PlaceRect(cursor_);
    // Paints only around the cursor, two pixels wider on both sides than its one-pixel rectangle,
    // and nothing when it is scrolled out of sight.
    if (!at.isNull()) viewport()->update(at.adjusted(-2, 0, 2, 0));
}
