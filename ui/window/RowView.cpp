#include "RowView.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <climits>

#include "stroke/StrokeRows.h"

namespace {

// The spaces between the character and its strokes, as the rows are made.
constexpr int kGap = static_cast<int>(stroke::kRowGap.size());

}  // namespace

qsizetype StrokeColumn(QStringView text) {
    if (text.isEmpty()) return -1;
    const qsizetype character = (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) ? 2 : 1;
    if (text.size() < character + kGap) return -1;
    for (qsizetype i = character; i < character + kGap; ++i) {
        if (text[i] != QLatin1Char(' ')) return -1;
    }
    return character + kGap;
}

bool IsNotFoundRow(QStringView text) {
    const qsizetype column = StrokeColumn(text);
    return column >= 0 && text.sliced(column) == QStringView(stroke::kNotFound.data(), stroke::kNotFound.size());
}

RowLayout::RowLayout(QTextDocument* document, QWidget* view) : QPlainTextDocumentLayout(document), view_(view) {}

QRectF RowLayout::blockBoundingRect(const QTextBlock& block) const {
    if (block.isValid() && !IsLaidOutAsRow(block)) LayOut(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void RowLayout::ExpectAppendAt(int position) { appendAt_ = position; }

void RowLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    // Text put in at the end is reported as a change of the whole document,
    // and the plain layout would then go through every line after every
    // insertion: the query's time would grow with the square of its rows.
    // Only the lines from the old end on have changed.
    if (appendAt_ >= 0 && from <= appendAt_ && charsAdded >= charsRemoved) {
        const int added = charsAdded - charsRemoved;
        from = appendAt_;
        charsRemoved = 0;
        charsAdded = added;
    }
    appendAt_ = -1;
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    // An edit within one line is laid out again at once, the plain way: redo it.
    const QTextBlock block = document()->findBlock(from);
    if (block.isValid() && block.layout()->lineCount() > 0 && !IsLaidOutAsRow(block)) {
        LayOut(block);
        emit updateBlock(block);
    }
}

bool RowLayout::IsLaidOutAsRow(const QTextBlock& block) const {
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) return false;
    // Layouts made elsewhere (the plain way) carry no formats and no indent.
    const qsizetype column = StrokeColumn(block.text());
    if (column < 0) return layout->formats().isEmpty();
    if (layout->formats().isEmpty()) return false;
    const qreal margin = document()->documentMargin();
    return layout->lineCount() == 1 || layout->lineAt(1).x() > margin + 0.5;
}

void RowLayout::LayOut(const QTextBlock& block) const {
    QTextDocument* doc = document();
    QTextLayout* layout = block.layout();
    const QString text = block.text();
    const qsizetype column = StrokeColumn(text);

    QList<QTextLayout::FormatRange> formats;
    if (column > 0) {
        // A narrow character (a letter, a digit) is widened to a Chinese one,
        // so that the strokes of every row start in one column.
        const QFontMetricsF metrics(doc->defaultFont());
        const int character = static_cast<int>(column) - kGap;
        const qreal missing = metrics.horizontalAdvance(QStringLiteral("汉")) -
                              metrics.horizontalAdvance(text.left(character));
        if (missing > 0.5) {
            QTextCharFormat wide;
            wide.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            wide.setFontLetterSpacing(missing / character);
            formats.append({0, character, wide});
        }
    }
    if (column >= 0 && column < text.size()) {
        QTextCharFormat strokes;
        if (IsNotFoundRow(text)) {
            strokes.setForeground(NotFoundColour());
        } else {
            strokes.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            strokes.setFontLetterSpacing(kStrokeSpacing);
        }
        formats.append({static_cast<int>(column), static_cast<int>(text.size() - column), strokes});
    }
    layout->setFormats(formats);
    layout->setTextOption(doc->defaultTextOption());

    const qreal margin = doc->documentMargin();
    // The width the box lays its text out to, as QPlainTextEdit gives it.
    const int width = view_ ? view_->width() : 0;
    qreal available = width > 0 ? qreal(width) : qreal(INT_MAX);
    available -= 2 * margin;
    qreal height = 0;
    qreal indent = 0;
    const int previousLines = doc->lineCount();
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        line.setLineWidth(available - indent);
        line.setPosition(QPointF(margin + indent, height));
        height += line.height();
        if (line.leading() < 0) height += qCeil(line.leading());
        // Later lines hang under the strokes, so the character stands alone in its column.
        if (line.lineNumber() == 0 && column > 0 && line.textStart() + line.textLength() > column) {
            indent = qBound<qreal>(0, line.cursorToX(static_cast<int>(column)) - margin, available / 2);
        }
    }
    layout->endLayout();
    const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (doc->lineCount() != previousLines) {
        emit const_cast<RowLayout*>(this)->documentSizeChanged(documentSize());
    }
}

void ShowRowsReadably(QPlainTextEdit* box) {
    const QString text = box->toPlainText();
    auto* document = new QTextDocument(box);
    document->setDocumentLayout(new RowLayout(document, box->viewport()));
    document->setDefaultFont(box->font());
    document->setPlainText(text);
    box->setDocument(document);  // the box's own document goes with it
}

void AppendRows(QPlainTextEdit* box, const QString& rows) {
    QTextDocument* document = box->document();
    const bool wasEmpty = document->isEmpty();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    if (auto* layout = qobject_cast<RowLayout*>(document->documentLayout())) layout->ExpectAppendAt(end.position());
    // One insertion, one edit of its own (an edit block around it would be
    // reported as a change of the whole document).
    end.insertText(wasEmpty ? rows : QLatin1Char('\n') + rows);

    // The box's cursor stood where the text went in and moved along with it:
    // back to the first row, where the view stays.
    if (wasEmpty) box->setTextCursor(QTextCursor(document));
    document->setUndoRedoEnabled(undo);
}
