#include "ResultBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <string_view>

#include "QueryModel.h"
#include "ResultView.h"

namespace {

// The box's mark on the row beside it.
const QColor kShownRow{0xd4, 0xe9, 0xfa};

std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

ResultBox::ResultBox(ResultView* box, QueryModel* model, QObject* parent)
    : QObject(parent), box_(box), model_(model) {
    box_->SetRows(&model_->Rows());
    box_->SetMarkColour(kShownRow);
    connect(model_, &QueryModel::QueryReset, this, &ResultBox::Reset);
    connect(model_, &QueryModel::RowsAdded, this, &ResultBox::Add);
    connect(model_, &QueryModel::StepRequested, this, &ResultBox::Step);
    connect(model_, &QueryModel::RowRequested, this, &ResultBox::Choose);
    connect(model_, &QueryModel::CurrentChanged, this, &ResultBox::Mark);
    connect(box_, &ResultView::CursorMoved, this, &ResultBox::ScheduleFollow);
    connect(box_, &ResultView::TextEdited, this, [this] {
        // A box emptied shows its rows from the first.
        if (box_ && box_->IsEmpty()) firstRowFirst_ = true;
        ScheduleFollow();
    });
    connect(box_, &ResultView::LineActivated, this, [this] {
        firstRowFirst_ = false;
        Follow();
        emit RowActivated();
    });
    box_->viewport()->installEventFilter(this);
    box_->installEventFilter(this);
}

void ResultBox::Reset() {
    if (!box_) return;
    box_->Clear();
    firstRowFirst_ = true;
    shownLine_ = -1;
    ScheduleFollow();
}

void ResultBox::Add(qsizetype, qsizetype count) {
    if (!box_ || count <= 0) return;
    box_->AppendRows(count);
    ScheduleFollow();
}

qsizetype ResultBox::RowOf(qsizetype line) const {
    if (!box_ || line < 0 || line >= box_->LineCount()) return -1;
    if (const qsizetype row = box_->LineRow(line); row >= 0) return row;
    const stroke::QueryRows& rows = model_->Rows();
    const QString text = box_->LineText(line);
    const std::u16string_view view = View(text);
    const qsizetype kept = box_->LineOrigin(line);
    if (kept >= 0 && rows.Reads(static_cast<std::size_t>(kept), view)) return kept;
    if (!rows.Find(view)) return -1;  // typed or edited by the user, or empty
    // A row's text in a line that lost its row (a line split or joined
    // around it): its neighbours tell where it stands, else the nearest row
    // that reads so.
    const auto neighbour = [&](qsizetype other, int step) -> qsizetype {
        if (other < 0 || other >= box_->LineCount()) return -1;
        qsizetype at = box_->LineRow(other);
        if (at < 0) {
            at = box_->LineOrigin(other);
            const QString otherText = box_->LineText(other);
            if (at < 0 || !rows.Reads(static_cast<std::size_t>(at), View(otherText))) return -1;
        }
        const qsizetype row = at + step;
        return row >= 0 && rows.Reads(static_cast<std::size_t>(row), view) ? row : -1;
    };
    if (const qsizetype row = neighbour(line - 1, 1); row >= 0) return row;
    if (const qsizetype row = neighbour(line + 1, -1); row >= 0) return row;
    const auto near = static_cast<std::size_t>(kept >= 0 ? kept : line);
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
    const qsizetype line = firstRowFirst_ ? FirstShownLine() : box_->Cursor().line;
    shownLine_ = line;
    model_->SetCurrent(RowOf(line), box_->LineText(line));
    Mark();
}

qsizetype ResultBox::FirstShownLine() const {
    const QString preferred = model_->PreferredCharacter();
    if (preferred.isEmpty()) return 0;
    // Among the first rows only: a picked character stands near the start of
    // what is typed, and a long text is not searched on every change.
    constexpr qsizetype kSearched = 256;
    for (qsizetype line = 0; line < box_->LineCount() && line < kSearched; ++line) {
        const qsizetype row = RowOf(line);
        if (row >= 0 && QString::fromStdU16String(model_->Rows().At(static_cast<std::size_t>(row)).character) == preferred) {
            return line;
        }
    }
    return 0;
}

void ResultBox::Mark() {
    if (!box_) return;
    const bool marked = model_->Followed() && model_->CurrentRow() >= 0 && RowOf(shownLine_) == model_->CurrentRow();
    box_->SetMarkedLine(marked ? shownLine_ : -1);
}

void ResultBox::Step(int steps) {
    if (!box_ || steps == 0) return;
    qsizetype line = shownLine_ >= 0 && shownLine_ < box_->LineCount() ? shownLine_ : box_->Cursor().line;
    for (int left = std::abs(steps); left > 0; --left) {
        qsizetype next = line;
        do {
            next += steps < 0 ? -1 : 1;
        } while (next >= 0 && next < box_->LineCount() && RowOf(next) < 0);
        if (next < 0 || next >= box_->LineCount()) break;  // the first or the last row: it stays
        line = next;
    }
    if (line == shownLine_ && RowOf(line) == model_->CurrentRow()) return;
    MoveTo(line);
}

void ResultBox::Choose(qsizetype row) {
    if (!box_ || row < 0 || row >= model_->Count()) return;
    qsizetype line = box_->LineOfRow(row);
    if (line < 0) {
        for (line = 0; line < box_->LineCount() && RowOf(line) != row; ++line) {
        }
    }
    if (line < box_->LineCount()) MoveTo(line);
}

void ResultBox::MoveTo(qsizetype line) {
    if (RowOf(line) < 0) return;
    firstRowFirst_ = false;
    box_->SetCursor({line, 0});
    box_->EnsureCursorVisible();
    Follow();
}

bool ResultBox::eventFilter(QObject* watched, QEvent* event) {
    // Only the user's keys and clicks matter here; other events also come
    // while the box is being destroyed, when it must not be touched.
    // (isNull, not the pointer: a box half destroyed is no ResultView any more.)
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::MouseButtonPress) || box_.isNull()) {
        return QObject::eventFilter(watched, event);
    }
    // The user moves the cursor: from now on the current row follows it.
    if (firstRowFirst_ && watched == box_.data() && type == QEvent::KeyPress) {
        firstRowFirst_ = false;
        // The arrow keys move on from the row shown; typing stays where the cursor is.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            box_->SetCursor({0, 0});
        }
    }
    if (watched == box_->viewport() && type == QEvent::MouseButtonPress) firstRowFirst_ = false;
    return QObject::eventFilter(watched, event);
}
