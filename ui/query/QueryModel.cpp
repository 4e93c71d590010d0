/*
 * Holds one query's rows, made in batches on demand, and which of them is current. State is
 * changed before its signal goes out, so listeners can read it back at once. Reset starts anew,
 * with no row current.
 */
#include "QueryModel.h"

#include <utility>

QueryModel::QueryModel(std::shared_ptr<const stroke::DataSet> data, QObject* parent)
    : QObject(parent), data_(std::move(data)) {}

void QueryModel::Reset(const QString& text) {
    query_ = text;
    rows_.Reset(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    current_ = -1;
    currentLine_.clear();
    emit QueryReset();
    emit CurrentChanged();
}

qsizetype QueryModel::MakeRows(qsizetype most) {
    if (most <= 0 || !data_) return 0;
    const qsizetype first = Count();
    const auto made = static_cast<qsizetype>(rows_.MakeRows(data_->Table(), static_cast<std::size_t>(most)));
    // The count taken beforehand is the first new row: with 20 rows there and 5 made,
    // RowsAdded(20, 5).
    if (made > 0) emit RowsAdded(first, made);
    return made;
}

QString QueryModel::TextAt(qsizetype row) const {
    if (row < 0 || row >= Count()) return {};
    const std::u16string_view text = rows_.TextAt(static_cast<std::size_t>(row));
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString QueryModel::ReadingAt(qsizetype row) {
    if (row < 0 || row >= Count() || !data_) return {};
    return QString::fromStdString(std::string(rows_.ReadingAt(static_cast<std::size_t>(row), data_->Words(), data_->Facts())));
}

const stroke::StrokeRow* QueryModel::CurrentRecord() const {
    return current_ >= 0 && current_ < Count() ? &rows_.At(static_cast<std::size_t>(current_)) : nullptr;
}

void QueryModel::SetCurrent(qsizetype row, const QString& line) {
    // A row not made yet counts as none. The check below keeps a repeated call from signalling
    // again.
    if (row >= Count()) row = -1;
    if (row == current_ && line == currentLine_) return;
    current_ = row;
    currentLine_ = line;
    emit CurrentChanged();
}
