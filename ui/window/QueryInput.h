#pragma once
// The input box's line edit: it holds the whole text (a pasted page of
// megabytes is queried as pasted), but lays out and paints only the stretch
// in sight around the cursor. A plain Qt line edit shapes its whole text on
// every change and every paint (a 10 MB line took gigabytes and seconds).
//
// It keeps what a line edit gives: typing, input methods (the text being
// composed shown at the cursor), cursor keys by character and by word,
// Home/End, selection by keys and mouse, copy, cut, paste (also the X11
// selection with the middle button), drop, undo and redo, the context menu,
// Enter for the combo box. Undo is its own: one step per edit, typing joined
// into runs, and a large paste or deletion is one step that costs no more
// than the text it keeps.

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <QTimer>
#include <vector>

class QueryLineEdit : public QLineEdit {
    Q_OBJECT

public:
    // Code units laid out at a time: the stretch painted and the stretch a
    // cursor move or a click looks at. Far more than a box's width shows.
    static constexpr int kStretch = 1024;
    // Edits up to this size go through the line edit's own editing; larger
    // ones replace the text whole (the line edit keeps a record per
    // character it inserts or removes).
    static constexpr int kSmallEdit = 4096;
    // What the undo steps may keep, in code units, beside the newest step.
    static constexpr qsizetype kUndoBudget = 32 * 1024 * 1024;

    explicit QueryLineEdit(QWidget* parent = nullptr);
    ~QueryLineEdit() override;

    // Puts `text` in place of [from, to) as one edit, the cursor after it.
    void Replace(int from, int to, const QString& text);
    // Copies the selection to the clipboard; pastes the clipboard's text.
    // Use these, not the line edit's copy(), cut(), paste(), undo() and
    // redo(): with nothing shown, its copy and cut do nothing, its undo
    // empties the box, and its paste keeps a record per character.
    void CopySelection() const;
    void Paste();
    void Undo();
    void Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // The first position painted at the box's left edge.
    int FirstShown() const { return first_; }
    // How many code units the last paint laid out (at most kStretch plus
    // the text being composed).
    int LaidOutLastPaint() const { return laidOut_; }
    // The text being composed by an input method, shown at the cursor.
    QString Composing() const { return preedit_; }
    // Where the cursor is drawn, in the box's coordinates.
    QRect CursorRectangle() const;
    // The text position under x (box coordinates).
    int PositionAt(int x) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Edit {
        int at = 0;
        QString removed, inserted;
        bool typed = false;
    };
    // A stretch of the text laid out on one line: positions [start, end).
    struct Stretch {
        int start = 0, end = 0;
        int preeditAt = -1;  // where the composed text is, -1 when not here
        QTextLayout layout;
        double X(int pos) const;  // x of a position of the text (not the composed text)
        int At(double x) const;   // the text position nearest x
    };

    void Lay(Stretch& stretch, int from, int to, bool withPreedit) const;
    QRect TextArea() const;
    int TextTop() const;
    // The next/previous cursor position (a whole character, or a word).
    int Step(int pos, int direction, QTextLayout::CursorMode mode) const;
    // Moves the cursor, keeping the selection's other end.
    void ExtendTo(int pos);
    void RemoveSelection();
    // Keeps the cursor in sight: moves the first position shown.
    void Follow();
    void Record(const QString& now);
    void TrimUndo();
    void Apply(const Edit& edit, bool forward);
    void RestartBlink();
    int Anchor() const;
    int SurroundingStart() const;

    QString shadow_;  // the text as the last change left it, to see what changed
    std::vector<Edit> undo_, redo_;
    bool applying_ = false;  // an undo or redo is changing the text
    bool typing_ = false;    // a key press is typing
    bool editing_ = false;   // this box is changing the text as an edit
    bool edited_ = false;    // the line edit said the change coming is an edit
    int first_ = 0;
    mutable int laidOut_ = 0;
    QString preedit_;
    int preeditCursor_ = 0;
    bool preeditCursorShown_ = true;
    QList<QTextLayout::FormatRange> preeditFormats_;
    int dragAnchor_ = -1;
    // The focus is on the box or on its combo box, which hands it the keys.
    bool focused_ = false;
    bool blinkOn_ = true;
    QTimer blink_;
    QPointer<QObject> control_;  // the line edit's own text control, whose blinking is held back
};
