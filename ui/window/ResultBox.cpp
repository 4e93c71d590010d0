#include "ResultBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <cstdlib>
#include <string_view>

#include "QueryModel.h"
#include "RowView.h"

namespace {

// The box's mark on the row beside it.
const QColor kShownRow{0xd4, 0xe9, 0xfa};

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

ResultBox::ResultBox(QPlainTextEdit* box, QueryModel* model, QObject* parent)
    : QObject(parent), box_(box), model_(model) {
    connect(model_, &QueryModel::QueryReset, this, &ResultBox::Reset);
    connect(model_, &QueryModel::RowsAdded, this, &ResultBox::Add);
    connect(model_, &QueryModel::StepRequested, this, &ResultBox::Step);
    connect(model_, &QueryModel::RowRequested, this, &ResultBox::Choose);
    connect(model_, &QueryModel::CurrentChanged, this, &ResultBox::Mark);
    connect(box_, &QPlainTextEdit::cursorPositionChanged, this, &ResultBox::ScheduleFollow);
    connect(box_, &QPlainTextEdit::textChanged, this, [this] {
        // A box emptied (a new query) shows its rows from the first.
        if (box_ && box_->document()->isEmpty()) firstRowFirst_ = true;
        ScheduleFollow();
    });
    box_->viewport()->installEventFilter(this);
    box_->installEventFilter(this);
}

void ResultBox::Reset() {
    if (!box_) return;
    box_->clear();
    firstRowFirst_ = true;
    shownLine_ = -1;
    ScheduleFollow();
}

void ResultBox::Add(qsizetype first, qsizetype count) {
    if (!box_ || count <= 0) return;
    const stroke::QueryRows& rows = model_->Rows();
    QString lines;
    for (qsizetype row = first; row < first + count; ++row) {
        if (row > first) lines += QLatin1Char('\n');
        const std::u16string_view text = rows.TextAt(static_cast<std::size_t>(row));
        lines.append(QStringView(text.data(), static_cast<qsizetype>(text.size())));
    }
    QTextDocument* document = box_->document();
    const int start = document->isEmpty() ? 0 : document->blockCount();
    AppendRows(box_, lines);
    // Each new line knows its row: it keeps it through the user's edits of
    // other lines, which move it.
    QTextBlock line = document->findBlockByNumber(start);
    for (qsizetype row = first; row < first + count && line.isValid(); ++row, line = line.next()) {
        line.setUserState(static_cast<int>(row));
    }
}

qsizetype ResultBox::RowOf(const QTextBlock& line) const {
    if (!line.isValid()) return -1;
    const stroke::QueryRows& rows = model_->Rows();
    const QString text = line.text();
    const std::u16string_view view = View(text);
    const int kept = line.userState();
    if (kept >= 0 && rows.Reads(static_cast<std::size_t>(kept), view)) return kept;
    if (!rows.Find(view)) return -1;  // typed or edited by the user, or empty
    // A row's text in a line that lost its row (a line split or joined
    // around it): its neighbours tell where it stands, else the nearest row
    // that reads so.
    const auto neighbour = [&](const QTextBlock& other, int step) -> qsizetype {
        if (!other.isValid() || other.userState() < 0) return -1;
        const auto at = static_cast<std::size_t>(other.userState());
        const QString otherText = other.text();
        if (!rows.Reads(at, View(otherText))) return -1;
        const auto row = static_cast<qsizetype>(at) + step;
        return row >= 0 && rows.Reads(static_cast<std::size_t>(row), view) ? row : -1;
    };
    if (const qsizetype row = neighbour(line.previous(), 1); row >= 0) return row;
    if (const qsizetype row = neighbour(line.next(), -1); row >= 0) return row;
    const std::size_t near = static_cast<std::size_t>(kept >= 0 ? kept : line.blockNumber());
    const auto found = rows.NearestReading(view, near);
    return found ? static_cast<qsizetype>(*found) : -1;
}

void ResultBox::ScheduleFollow() {
    if (followPending_) return;
    followPending_ = true;
    // After the box has finished its change (a query adds many rows).
    QTimer::singleShot(0, this, &ResultBox::Follow);
}

void ResultBox::Follow() {
    followPending_ = false;
    if (!box_) return;
    const QTextBlock line = firstRowFirst_ ? FirstShownLine() : box_->textCursor().block();
    shownLine_ = line.blockNumber();
    model_->SetCurrent(RowOf(line), line.text());
    Mark();
}

QTextBlock ResultBox::FirstShownLine() const {
    const QTextBlock first = box_->document()->firstBlock();
    const QString preferred = model_->PreferredCharacter();
    if (preferred.isEmpty()) return first;
    // Among the first rows only: a picked character stands near the start of
    // what is typed, and a long text is not searched on every change.
    constexpr int kSearched = 256;
    int n = 0;
    for (QTextBlock line = first; line.isValid() && n < kSearched; line = line.next(), ++n) {
        const qsizetype row = RowOf(line);
        if (row >= 0 && QString::fromStdU16String(model_->Rows().At(static_cast<std::size_t>(row)).character) == preferred) {
            return line;
        }
    }
    return first;
}

void ResultBox::Mark() {
    if (!box_) return;
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock line = box_->document()->findBlockByNumber(shownLine_);
    if (model_->Followed() && model_->CurrentRow() >= 0 && RowOf(line) == model_->CurrentRow()) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(line);
        mark.format.setBackground(kShownRow);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    if (marks.isEmpty() && box_->extraSelections().isEmpty()) return;
    box_->setExtraSelections(marks);
}

void ResultBox::Step(int steps) {
    if (!box_ || steps == 0) return;
    QTextBlock line = box_->document()->findBlockByNumber(shownLine_);
    if (!line.isValid()) line = box_->textCursor().block();
    for (int left = std::abs(steps); left > 0; --left) {
        QTextBlock next = line;
        do {
            next = steps < 0 ? next.previous() : next.next();
        } while (next.isValid() && RowOf(next) < 0);
        if (!next.isValid()) break;  // the first or the last row: it stays
        line = next;
    }
    if (line.blockNumber() == shownLine_ && RowOf(line) == model_->CurrentRow()) return;
    MoveTo(line);
}

void ResultBox::Choose(qsizetype row) {
    if (!box_ || row < 0 || row >= model_->Count()) return;
    QTextBlock line = box_->document()->findBlockByNumber(static_cast<int>(row));
    if (RowOf(line) != row) {
        for (line = box_->document()->firstBlock(); line.isValid() && RowOf(line) != row; line = line.next()) {
        }
    }
    if (line.isValid()) MoveTo(line);
}

void ResultBox::MoveTo(const QTextBlock& line) {
    if (RowOf(line) < 0) return;
    firstRowFirst_ = false;
    box_->setTextCursor(QTextCursor(line));
    box_->ensureCursorVisible();
    Follow();
}

bool ResultBox::eventFilter(QObject* watched, QEvent* event) {
    // Only the user's keys and clicks matter here; other events also come
    // while the box is being destroyed, when it must not be touched.
    const QEvent::Type type = event->type();
    if (!box_ || (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)) {
        return QObject::eventFilter(watched, event);
    }
    const bool onBox = watched == box_.data();
    const bool onViewport = watched == box_->viewport();
    // The user moves the cursor: from now on the current row follows it.
    if (firstRowFirst_ && onBox && type == QEvent::KeyPress) {
        firstRowFirst_ = false;
        // The arrow keys move on from the row shown; typing stays where the cursor is.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            box_->moveCursor(QTextCursor::Start);
        }
    }
    if (onViewport && type == QEvent::MouseButtonPress) firstRowFirst_ = false;
    if (onViewport && type == QEvent::MouseButtonDblClick) {
        try {
            firstRowFirst_ = false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            box_->setTextCursor(box_->cursorForPosition(mouse->position().toPoint()));
            Follow();
            emit RowActivated();
        } catch (...) {
            // The row shown stays.
        }
    }
    return QObject::eventFilter(watched, event);
}
