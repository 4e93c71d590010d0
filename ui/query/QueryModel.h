#pragma once
// The query as the window shows it: the rows made so far (stroke::QueryRows),
// which row is the current one, and what readers ask of the view that shows
// the rows. The result box makes the rows through it and tells it which line
// holds its cursor; the 笔顺图 tab, its facts and 放大 read the current row,
// its place in the text and its reading there, and ask the box to move on.

#include <QObject>
#include <QString>
#include <memory>

#include "stroke/DataSet.h"
#include "stroke/QueryRows.h"

class QueryModel : public QObject {
    Q_OBJECT

public:
    // data: where the rows' table and their readings come from.
    explicit QueryModel(std::shared_ptr<const stroke::DataSet> data, QObject* parent = nullptr);

    // A new query of text, no rows yet, none current.
    void Reset(const QString& text);
    QString Query() const { return query_; }
    // Makes up to `most` more rows of the query (RowsAdded); the number made.
    qsizetype MakeRows(qsizetype most);
    bool AtEnd() const { return rows_.AtEnd(); }

    const stroke::QueryRows& Rows() const { return rows_; }
    qsizetype Count() const { return static_cast<qsizetype>(rows_.Count()); }
    QString TextAt(qsizetype row) const;
    // The reading of the row's character at its place in the query, "" when none.
    QString ReadingAt(qsizetype row);

    // The current line of the view: a row (its number), or a line that is
    // none (-1: typed or edited by the user, empty, or no rows), with its text.
    qsizetype CurrentRow() const { return current_; }
    const stroke::StrokeRow* CurrentRecord() const;
    QString CurrentLine() const { return currentLine_; }
    // Said by the view: emits CurrentChanged when the row or the line changed.
    void SetCurrent(qsizetype row, const QString& line);

    // The character a query's rows are shown from (one picked in 查字): the
    // view makes its first row among the query's first ones current; empty:
    // the first row.
    void PreferCharacter(const QString& character) { preferred_ = character; }
    QString PreferredCharacter() const { return preferred_; }

    // Asked of the view by a reader: the row `steps` rows before (negative)
    // or after the current line made current, passing over lines that are
    // no rows; row `row` made current.
    void Step(int steps) { emit StepRequested(steps); }
    void Choose(qsizetype row) { emit RowRequested(row); }

    // Whether someone shows the current row beside the view (the view then
    // marks it): from the first time the 笔顺图 tab shows.
    void SetFollowed() {
        if (followed_) return;
        followed_ = true;
        emit CurrentChanged();
    }
    bool Followed() const { return followed_; }

signals:
    void QueryReset();
    void RowsAdded(qsizetype first, qsizetype count);
    void CurrentChanged();
    void StepRequested(int steps);
    void RowRequested(qsizetype row);

private:
    std::shared_ptr<const stroke::DataSet> data_;
    QString query_;
    stroke::QueryRows rows_;
    qsizetype current_ = -1;
    QString currentLine_;
    QString preferred_;
    bool followed_ = false;
};
