#include "ProgressWindow.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace history {

QString MistakeKindText(stroke::StrokeFault fault) {
    using F = stroke::StrokeFault;
    switch (fault) {
        case F::Reversed: return QStringLiteral("方向反了");
        case F::TooEarly: return QStringLiteral("应该后写");
        case F::Misplaced: return QStringLiteral("位置偏了");
        case F::MissingHook: return QStringLiteral("少了钩");
        case F::ExtraHook: return QStringLiteral("多了钩");
        case F::MissingTurn: return QStringLiteral("少了折");
        case F::ExtraTurn: return QStringLiteral("多了折");
        case F::TooShort: return QStringLiteral("写短了");
        case F::TooLong: return QStringLiteral("写长了");
        case F::None:
        case F::WrongShape: break;
    }
    return QStringLiteral("笔画不对");
}

DayChart::DayChart(QWidget* parent) : QWidget(parent) { setMinimumSize(240, 100); }

void DayChart::SetCounts(std::vector<int> counts) {
    counts_ = std::move(counts);
    update();
}

void DayChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int bottom = height() - 18, top = 14;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(4, bottom, width() - 4, bottom);
    if (counts_.empty()) return;
    const int most = std::max(1, *std::max_element(counts_.begin(), counts_.end()));
    const double slot = (width() - 8.0) / static_cast<double>(counts_.size());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd0, 0x3a, 0x2f));  // the pad's red
    for (std::size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] == 0) continue;
        const double h = (bottom - top) * static_cast<double>(counts_[i]) / most;
        painter.drawRect(QRectF(4 + slot * static_cast<double>(i) + 1, bottom - h, std::max(1.0, slot - 2), h));
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(4, bottom + 2, width() - 8, 16), Qt::AlignLeft, QStringLiteral("30 天前"));
    painter.drawText(QRect(4, bottom + 2, width() - 8, 16), Qt::AlignRight, QStringLiteral("今天"));
    painter.drawText(QRect(4, 0, width() - 8, top), Qt::AlignLeft, QStringLiteral("每天练习 %1 次（最多）").arg(most));
}

ProgressWindow::ProgressWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ProgressWindow"));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title_->setFont(big);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    chart_ = new DayChart(this);
    layout->addWidget(title_);
    layout->addWidget(summary_);
    layout->addWidget(chart_, 1);
    resize(360, 300);
}

void ProgressWindow::Show(const QString& learner, const stroke::LearnerProgress& progress) {
    setWindowTitle(QStringLiteral("学习进度 - %1").arg(learner));
    title_->setText(QStringLiteral("%1 的学习进度").arg(learner));
    QString text = QStringLiteral("练过 %1 个字，今天复习 %2 个字，上次全部写对 %3 个字。")
                       .arg(progress.practised)
                       .arg(progress.dueToday)
                       .arg(progress.cleanLastTime);
    if (progress.mistakesByKind.empty()) {
        text += QStringLiteral("\n还没有写错过。");
    } else {
        QStringList kinds;
        for (const auto& [fault, count] : progress.mistakesByKind)
            kinds << QStringLiteral("%1 %2 次").arg(MistakeKindText(fault)).arg(count);
        text += QStringLiteral("\n常见错误：") + kinds.join(QStringLiteral("，")) + QStringLiteral("。");
    }
    summary_->setText(text);
    chart_->SetCounts(progress.practicesByDay);
}

QString ProgressWindow::SummaryText() const { return summary_->text(); }

}  // namespace history
