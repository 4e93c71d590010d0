#pragma once
// 学习进度: what a parent or teacher reads about one learner: the characters
// practised, due today and written clean the last time, the mistakes by kind
// (the commonest first), and a small chart of the practices of the last 30
// days, drawn here. A window of its own beside the main one.

#include <QString>
#include <QWidget>

#include "stroke/History.h"

class QLabel;

namespace history {

// The chart: one bar a day, today at the right.
class DayChart : public QWidget {
    Q_OBJECT

public:
    explicit DayChart(QWidget* parent = nullptr);
    void SetCounts(std::vector<int> counts);
    const std::vector<int>& Counts() const { return counts_; }
    QSize sizeHint() const override { return {320, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> counts_;
};

// The name of a kind of mistake as the writing pad says it ("方向反了").
QString MistakeKindText(stroke::StrokeFault fault);

class ProgressWindow : public QWidget {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void Show(const QString& learner, const stroke::LearnerProgress& progress);
    QString SummaryText() const;  // the lines above the chart
    const DayChart* Chart() const { return chart_; }

private:
    QLabel* title_ = nullptr;
    QLabel* summary_ = nullptr;
    DayChart* chart_ = nullptr;
};

}  // namespace history
