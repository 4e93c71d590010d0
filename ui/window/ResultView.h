#pragma once
// The result box: an editable box of lines over the query's rows that lays
// out only the lines in sight, so that a query of a million characters costs
// the rows' own memory and not a text document's.
//
// Its lines are a list of pieces: runs of rows as the query made them (read
// from the rows when painted or asked for) and lines the user typed or
// edited. An edit turns the lines it touches into typed lines and leaves the
// rows around it as they are; new rows come as new last lines. Each line is
// shown as RowLayout.h says (wrapped under its strokes, strokes apart, 未收录
// muted); the text and a copy of it are the lines joined by '\n'.
//
// The vertical scroll bar counts lines: its value is the first line in sight.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <compare>
#include <memory>
#include <unordered_map>
#include <vector>

#include "stroke/QueryRows.h"

class QTextLayout;

// A place in the box's text: a line and a column (UTF-16 code units) in it.
struct TextPlace {
    qsizetype line = 0;
    qsizetype column = 0;
    auto operator<=>(const TextPlace&) const = default;
};

class ResultView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ResultView(QWidget* parent = nullptr);
    ~ResultView() override;

    // The rows the box's row lines are read from (kept by the caller).
    void SetRows(const stroke::QueryRows* rows);
    // No lines, no edits and nothing to undo: the box is empty.
    void Clear();
    // The next `count` rows (after those appended since Clear) as new last
    // lines; neither the cursor nor the view moves, and no undo step.
    void AppendRows(qsizetype count);
    // The box holds text as typed lines (an undo step).
    void SetText(const QString& text);

    // An empty box has one empty line, as a text box does.
    qsizetype LineCount() const { return total_ == 0 ? 1 : total_; }
    QString LineText(qsizetype line) const;
    // The row a line shows as made, or -1 for a typed or edited line.
    qsizetype LineRow(qsizetype line) const;
    // The row a typed line was edited from, or -1: a line typed anew.
    qsizetype LineOrigin(qsizetype line) const;
    // The line that shows row as made, or -1 (the row was edited or is not shown).
    qsizetype LineOfRow(qsizetype row) const;
    bool IsEmpty() const { return total_ == 0; }

    // The whole text, lines joined by '\n' (breaks within a row, CR and the
    // line and paragraph separators, read as line breaks too; a no-break
    // space as a space).
    QString Text() const;
    QString SelectedText() const;
    bool HasSelection() const { return cursor_ != anchor_; }

    TextPlace Cursor() const { return cursor_; }
    TextPlace Anchor() const { return anchor_; }
    // Moves the cursor (kept within the text); keepAnchor extends the selection.
    void SetCursor(TextPlace place, bool keepAnchor = false);
    void Select(TextPlace anchor, TextPlace cursor);
    void SelectAll();
    // Replaces the text between two places with text, as one undo step; the
    // cursor ends after the new text.
    void Replace(TextPlace from, TextPlace to, const QString& text);
    // Text typed or pasted at the cursor, over the selection.
    void Insert(const QString& text);
    // Takes back the last edit (typing in a row counts as one); false when none.
    bool Undo();
    bool CanUndo() const { return !undo_.empty(); }
    // Does again what Undo took back.
    bool Redo();
    bool CanRedo() const { return !redo_.empty(); }
    void Copy() const;
    void Cut();
    void Paste();

    // The line marked as the one shown beside the box (-1: none).
    void SetMarkedLine(qsizetype line);
    qsizetype MarkedLine() const { return marked_; }
    void SetMarkColour(const QColor& colour) { markColour_ = colour; }

    qsizetype TopLine() const;
    void EnsureCursorVisible();
    // Where a line is shown in the viewport, all its wrapped lines (empty
    // when it is not in sight).
    QRect LineRect(qsizetype line) const;
    // Where the cursor would be at place (viewport coordinates).
    QRect PlaceRect(TextPlace place) const;
    // The place under a point of the viewport.
    TextPlace PlaceAt(QPoint point) const;
    // The line laid out as it is shown (for a line in sight, or laid out now).
    const QTextLayout* LayoutOf(qsizetype line) const;
    // How many lines were laid out since the box was made.
    qsizetype LaidOutLines() const { return laidOut_; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void CursorMoved();
    // The user (or Replace, Undo, SetText) changed the text.
    void TextEdited();
    // A line was double-clicked.
    void LineActivated(qsizetype line);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A run of rows as made (first >= 0), or typed lines.
    struct Piece {
        qsizetype first = -1;
        qsizetype count = 0;
        QStringList lines;
        QList<qsizetype> origins;
        bool IsRows() const { return first >= 0; }
        qsizetype Size() const { return IsRows() ? count : lines.size(); }
    };
    struct Step {
        std::vector<Piece> pieces;
        qsizetype appended = 0;
        TextPlace cursor, anchor;
    };

    std::pair<std::size_t, qsizetype> Locate(qsizetype line) const;
    // A line's text where it is kept (valid until the next edit or query).
    QStringView LineView(qsizetype line) const;
    void SplitAt(qsizetype line);
    void Reindex();
    void ReplaceLines(qsizetype first, qsizetype last, QStringList lines, QList<qsizetype> origins);
    void PushUndo();
    Step Now() const { return {pieces_, appended_, cursor_, anchor_}; }
    void Restore(Step step);
    void Edited();
    TextPlace Clamped(TextPlace place) const;
    TextPlace Moved(TextPlace place, int key, bool word) const;
    QString TextBetween(TextPlace from, TextPlace to) const;

    int Margin() const { return 4; }
    qreal LineHeightGuess() const;
    int LinesPerPage() const;
    void UpdateScrollBar();
    QTextLayout* Layout(qsizetype line) const;
    void ForgetLayouts() const;
    void RestartBlink();

    const stroke::QueryRows* rows_ = nullptr;
    std::vector<Piece> pieces_;
    std::vector<qsizetype> starts_;  // the first line of each piece
    qsizetype total_ = 0;
    qsizetype appended_ = 0;  // rows appended since Clear

    TextPlace cursor_, anchor_;
    qsizetype preferredX_ = -1;  // the column's x kept by Up and Down
    qsizetype marked_ = -1;
    QColor markColour_{0xd4, 0xe9, 0xfa};
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    QString preedit_;  // what an input method is composing at the cursor
    bool typing_ = false;  // the last edit was typing that the next key may join
    bool dragging_ = false;
    bool cursorShown_ = true;
    QBasicTimer blink_;
    int extraBottom_ = 0;  // lines the scroll bar gives beyond its guess, for a wrapped end

    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> layouts_;
    mutable int layoutWidth_ = -1;
    mutable qsizetype laidOut_ = 0;
};
