#pragma once
// The result box's side of the query model: it shows the rows the model
// makes as the box's lines (ResultView), tells the model which row holds the
// box's cursor, marks that row while someone follows it, and moves its
// cursor where a reader of the model asks. The box stays an editable box: a
// line the user typed or edited into something else is no row, and a row
// moved by the lines added or taken away above it is still found.
//
// Until the user moves the cursor (a key in the box, a click), the current
// row is the query's first (or that of the preferred character among its
// first rows); a double-click on a line makes it current and asks for the
// row to be shown (RowActivated).

#include <QObject>
#include <QPointer>

class QEvent;
class QueryModel;
class ResultView;

class ResultBox : public QObject {
    Q_OBJECT

public:
    ResultBox(ResultView* box, QueryModel* model, QObject* parent = nullptr);

    // The row a line of the box shows, or -1 when the line is none.
    qsizetype RowOf(qsizetype line) const;

signals:
    // A line was double-clicked: it is current, and wanted beside the box.
    void RowActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reset();
    void Add(qsizetype first, qsizetype count);
    void ScheduleFollow();
    void Follow();
    void Mark();
    qsizetype FirstShownLine() const;
    void Step(int steps);
    void Choose(qsizetype row);
    void MoveTo(qsizetype line);

    QPointer<ResultView> box_;
    QueryModel* model_;
    qsizetype shownLine_ = -1;
    bool followPending_ = false;
    // Until the user moves the cursor, new rows are shown from the first.
    bool firstRowFirst_ = true;
};
