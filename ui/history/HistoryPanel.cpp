#include "HistoryPanel.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <chrono>

#include "ProgressWindow.h"

namespace history {

HistoryPanel::HistoryPanel(std::shared_ptr<stroke::HistoryStore> store, const QString& openError, HistoryHooks hooks,
                           QWidget* parent)
    : QWidget(parent), store_(std::move(store)), openError_(openError), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("HistoryPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("学生"), this);
    learners_ = new QComboBox(this);
    learners_->setObjectName(QStringLiteral("Learners"));
    learners_->setMinimumContentsLength(4);
    learners_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(learners_);
    menuButton_ = new QToolButton(this);
    menuButton_->setObjectName(QStringLiteral("LearnerMenu"));
    menuButton_->setText(QStringLiteral("…"));
    menuButton_->setToolTip(QStringLiteral("添加、改名或删除学生"));
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton_);
    menu->addAction(QStringLiteral("添加学生…"), this, &HistoryPanel::AskAddLearner);
    menu->addAction(QStringLiteral("改名…"), this, &HistoryPanel::AskRenameLearner);
    menu->addAction(QStringLiteral("删除…"), this, &HistoryPanel::AskDeleteLearner);
    menu->addSeparator();
    menu->addAction(QStringLiteral("学习进度…"), this, &HistoryPanel::ShowProgress);
    menu->addAction(QStringLiteral("错字本…"), this, &HistoryPanel::MistakesSheet);
    menuButton_->setMenu(menu);
    due_ = new QLabel(this);
    due_->setObjectName(QStringLiteral("DueToday"));
    review_ = new QPushButton(QStringLiteral("复习"), this);
    review_->setObjectName(QStringLiteral("Review"));
    review_->setToolTip(QStringLiteral("今天要复习的字，一个一个默写，最早到期的先写"));
    layout->addWidget(label);
    layout->addWidget(learners_);
    layout->addWidget(menuButton_);
    layout->addStretch(1);
    layout->addWidget(due_);
    layout->addWidget(review_);
    auto* progress = new QPushButton(QStringLiteral("进度"), this);
    progress->setObjectName(QStringLiteral("ProgressButton"));
    progress->setToolTip(QStringLiteral("这个学生的学习进度"));
    progress->setEnabled(store_ != nullptr);
    connect(progress, &QPushButton::clicked, this, &HistoryPanel::ShowProgress);
    layout->addWidget(progress);
    connect(learners_, &QComboBox::currentIndexChanged, this, [this] {
        reviewLeft_.clear();
        reviewing_ = false;
        UpdateDue();
        if (progress_ && progress_->isVisible()) ShowProgress();
        emit LearnerChosen(learners_->currentText());
    });
    connect(review_, &QPushButton::clicked, this, &HistoryPanel::ReviewClicked);
    if (!store_) {
        learners_->setEnabled(false);
        menuButton_->setEnabled(false);
        review_->setEnabled(false);
        due_->setText(QStringLiteral("没有学习记录"));
        due_->setToolTip(openError_);
        return;
    }
    Reload();
}

HistoryPanel::~HistoryPanel() = default;

std::int64_t HistoryPanel::Now() const {
    if (hooks_.now) return hooks_.now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void HistoryPanel::Report(const QString& message) {
    due_->setText(QStringLiteral("出错了"));
    due_->setToolTip(message);
    emit Recorded(message);
}

void HistoryPanel::Reload(const QString& preferred) {
    const QString chosen = learners_->currentText();
    {
        const QSignalBlocker quiet(learners_);
        learners_->clear();
        try {
            for (const auto& learner : store_->Learners()) {
                learners_->addItem(QString::fromStdString(learner.name), QVariant::fromValue<qlonglong>(learner.id));
            }
        } catch (const stroke::HistoryError& e) {
            Report(QString::fromStdString(e.what()));
            return;
        }
        const int wanted = preferred.isEmpty() ? -1 : learners_->findText(preferred);
        const int index = wanted >= 0 ? wanted : learners_->findText(chosen);
        learners_->setCurrentIndex(index >= 0 ? index : 0);
    }
    UpdateDue();
    if (learners_->currentText() != chosen) emit LearnerChosen(learners_->currentText());
}

void HistoryPanel::Refresh(const QString& chosen) {
    if (store_) Reload(chosen);
}

QStringList HistoryPanel::LearnerNames() const {
    QStringList names;
    for (int i = 0; i < learners_->count(); ++i) names << learners_->itemText(i);
    return names;
}

std::optional<stroke::Learner> HistoryPanel::CurrentLearner() const {
    if (!store_ || learners_->currentIndex() < 0) return std::nullopt;
    return stroke::Learner{learners_->currentData().toLongLong(), learners_->currentText().toStdString()};
}

void HistoryPanel::ChooseLearner(const QString& name) {
    const int index = learners_->findText(name);
    if (index >= 0) learners_->setCurrentIndex(index);
}

ProgressWindow* HistoryPanel::Progress() const { return progress_; }
QString HistoryPanel::DueText() const { return due_->text(); }
QString HistoryPanel::ReviewButtonText() const { return review_->text(); }

void HistoryPanel::UpdateDue() {
    const auto learner = CurrentLearner();
    if (!learner) {
        due_->setText(QStringLiteral("先添加学生"));
        due_->setToolTip(QStringLiteral("添加学生以后，练习才会记下来"));
        review_->setEnabled(false);
        return;
    }
    try {
        const auto due = store_->Due(learner->id, stroke::EndOfLocalDay(Now()) - 1);
        due_->setText(QStringLiteral("今天复习 %1 个字").arg(due.size()));
        due_->setToolTip(QString());
        review_->setEnabled(!due.empty() || !reviewLeft_.isEmpty());
    } catch (const stroke::HistoryError& e) {
        Report(QString::fromStdString(e.what()));
    }
    review_->setText(reviewing_ && !reviewLeft_.isEmpty() ? QStringLiteral("下一个（%1）").arg(reviewLeft_.size())
                                                          : QStringLiteral("复习"));
}

void HistoryPanel::Record(const QString& character, const stroke::StrokePractice& practice, bool recall,
                          stroke::Strictness strictness) {
    const auto learner = CurrentLearner();
    if (!learner) return;
    stroke::PracticeRecord record;
    record.time = Now();
    record.character = character.toStdString();
    record.level = recall ? stroke::PracticeLevel::Recall : stroke::PracticeLevel::Trace;
    record.strictness = strictness;
    record.strokes = practice.StrokeCount();
    record.hints = static_cast<int>(practice.HintedStrokes().size());
    record.clean = practice.Mistakes() == 0 && record.hints == 0;
    for (const auto& miss : practice.Misses()) record.misses.push_back({miss.stroke, miss.fault});
    try {
        store_->Record(learner->id, record);
    } catch (const stroke::HistoryError& e) {
        Report(QString::fromStdString(e.what()));
        return;
    }
    if (reviewing_ && reviewLeft_.isEmpty()) reviewing_ = false;  // the last one written
    UpdateDue();
    if (progress_ && progress_->isVisible()) ShowProgress();
    emit Recorded(QString());
}

void HistoryPanel::ReviewClicked() {
    const auto learner = CurrentLearner();
    if (!learner) return;
    if (reviewing_ && !reviewLeft_.isEmpty()) {
        reviewLeft_.removeFirst();
        UpdateDue();
        if (hooks_.next) hooks_.next();
        return;
    }
    QString characters;
    try {
        for (const auto& due : store_->Due(learner->id, stroke::EndOfLocalDay(Now()) - 1))
            characters += QString::fromStdString(due.character);
    } catch (const stroke::HistoryError& e) {
        Report(QString::fromStdString(e.what()));
        return;
    }
    if (characters.isEmpty()) return;
    reviewLeft_.clear();
    for (qsizetype i = 0; i < characters.size(); i += characters[i].isHighSurrogate() ? 2 : 1)
        reviewLeft_ << characters.mid(i, characters[i].isHighSurrogate() ? 2 : 1);
    reviewLeft_.removeFirst();  // the first is written now
    reviewing_ = true;
    UpdateDue();
    if (hooks_.review) hooks_.review(characters);
}

void HistoryPanel::AskAddLearner() {
    if (!store_) return;
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("添加学生"));
    dialog->setLabelText(QStringLiteral("学生的名字："));
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& name) {
        try {
            const auto learner = store_->AddLearner(name.toStdString());
            Reload();
            ChooseLearner(QString::fromStdString(learner.name));
            emit LearnersChanged();
        } catch (const stroke::HistoryError& e) {
            Report(QString::fromStdString(e.reason()));
        }
    });
    dialog->open();
}

void HistoryPanel::AskRenameLearner() {
    const auto learner = CurrentLearner();
    if (!learner) return;
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("学生改名"));
    dialog->setLabelText(QStringLiteral("「%1」的新名字：").arg(QString::fromStdString(learner->name)));
    dialog->setTextValue(QString::fromStdString(learner->name));
    connect(dialog, &QInputDialog::textValueSelected, this, [this, id = learner->id](const QString& name) {
        try {
            store_->RenameLearner(id, name.toStdString());
            // The renamed learner is chosen, under the new name.
            const int index = learners_->findData(QVariant::fromValue<qlonglong>(id));
            for (const auto& learner : store_->Learners()) {
                if (learner.id == id && index >= 0) learners_->setItemText(index, QString::fromStdString(learner.name));
            }
            {
                const QSignalBlocker quiet(learners_);
                learners_->setCurrentIndex(index);
            }
            Reload();
            emit LearnerChosen(learners_->currentText());
            emit LearnersChanged();
        } catch (const stroke::HistoryError& e) {
            Report(QString::fromStdString(e.reason()));
        }
    });
    dialog->open();
}

void HistoryPanel::AskDeleteLearner() {
    const auto learner = CurrentLearner();
    if (!learner) return;
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("删除学生"),
                                QStringLiteral("删除学生「%1」和他的全部练习记录吗？删除以后不能恢复。")
                                    .arg(QString::fromStdString(learner->name)),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::No);
    connect(box, &QMessageBox::finished, this, [this, id = learner->id](int result) {
        if (result != QMessageBox::Yes) return;
        try {
            store_->DeleteLearner(id);
        } catch (const stroke::HistoryError& e) {
            Report(QString::fromStdString(e.what()));
            return;
        }
        Reload();
        emit LearnersChanged();
    });
    box->open();
}

void HistoryPanel::MistakesSheet() {
    const auto learner = CurrentLearner();
    if (!learner) return;
    QString characters;
    try {
        for (const auto& missed : store_->MostMissed(learner->id, 20)) characters += QString::fromStdString(missed.character);
    } catch (const stroke::HistoryError& e) {
        Report(QString::fromStdString(e.what()));
        return;
    }
    if (characters.isEmpty()) {
        due_->setText(QStringLiteral("还没有写错的字"));
        return;
    }
    if (hooks_.mistakesSheet) hooks_.mistakesSheet(characters);
}

void HistoryPanel::ShowProgress() {
    const auto learner = CurrentLearner();
    if (!learner) return;
    stroke::LearnerProgress progress;
    try {
        progress = store_->Progress(learner->id, Now());
    } catch (const stroke::HistoryError& e) {
        Report(QString::fromStdString(e.what()));
        return;
    }
    if (!progress_) {
        progress_ = new ProgressWindow(window());
        progress_->setAttribute(Qt::WA_DeleteOnClose);
        // Beside the main window, which keeps its place and size.
        const QRect main = window()->frameGeometry();
        progress_->move(main.right() + 8, main.top());
    }
    progress_->Show(QString::fromStdString(learner->name), progress);
    progress_->show();
    progress_->raise();
}

}  // namespace history
