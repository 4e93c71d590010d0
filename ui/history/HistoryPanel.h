#pragma once
// The learners' history on the 笔顺图 tab: the learner chosen (学生) with
// add, rename and delete (a question first), "今天复习 N 个字", the 复习
// button that takes the due characters one by one in 默写 (most overdue
// first), and 进度, the progress window. Each practice that ends in the
// writing pad is kept for the learner chosen.
//
// The store is opened at start-up and handed down: the panel opens no file.
// Without a store (none could be opened) the panel says why and the rest of
// the window works as before.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "stroke/History.h"
#include "stroke/StrokePractice.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace history {

class ProgressWindow;

// What the panel asks of the window around it.
struct HistoryHooks {
    // Shows these characters (the due ones, most overdue first) and starts
    // writing the first of them in 默写.
    std::function<void(const QString& characters)> review;
    // Moves on to the next character shown and writes it in 默写.
    std::function<void()> next;
    // 错字本: shows these characters (the most missed, most first) and opens
    // the sheet's dialog for them.
    std::function<void(const QString& characters)> mistakesSheet;
    // The time now, in milliseconds since 1970 UTC (the clock by default).
    std::function<std::int64_t()> now;
};

class HistoryPanel : public QWidget {
    Q_OBJECT

public:
    // `store` may be null: `openError` then says why (one line).
    HistoryPanel(std::shared_ptr<stroke::HistoryStore> store, const QString& openError, HistoryHooks hooks,
                 QWidget* parent = nullptr);
    ~HistoryPanel() override;

    // Keeps an ended practice of `character` for the learner chosen.
    void Record(const QString& character, const stroke::StrokePractice& practice, bool recall,
                stroke::Strictness strictness);

    // The learner chosen (none when there is no learner or no store).
    std::optional<stroke::Learner> CurrentLearner() const;
    void ChooseLearner(const QString& name);
    QString DueText() const;      // "今天复习 N 个字", or why there is no history
    QString ReviewButtonText() const;
    bool Reviewing() const { return !reviewLeft_.isEmpty() || reviewing_; }

    // The learner's actions, as the menu works them; each asks first (a
    // dialog opened with open()).
    void AskAddLearner();
    void AskRenameLearner();
    void AskDeleteLearner();
    // 复习: the due characters, or the next of them while a review goes on ("下一个（N）": N still to come).
    void ReviewClicked();
    // 错字本…: the sheet of the learner's 20 most missed characters.
    void MistakesSheet();
    // 进度: the progress window of the learner chosen (beside the main window).
    void ShowProgress();
    ProgressWindow* Progress() const;

    // The learners' names, in the chooser's order.
    QStringList LearnerNames() const;
    // Reads the learners and the characters due again (another panel on the
    // same store added, renamed or deleted a learner, or kept a practice);
    // `chosen` is chosen where there is one of that name, else the learner
    // chosen stays chosen while there is one of that name.
    void Refresh(const QString& chosen = {});

signals:
    // After a practice is kept (or could not be: `error` says why).
    void Recorded(const QString& error);
    // Another learner is chosen (by the user, or because the one chosen was
    // renamed or deleted); empty when there is none.
    void LearnerChosen(const QString& name);
    // A learner was added, renamed or deleted here.
    void LearnersChanged();

private:
    void Reload(const QString& preferred = {});
    void UpdateDue();
    void Report(const QString& message);
    std::int64_t Now() const;

    std::shared_ptr<stroke::HistoryStore> store_;
    QString openError_;
    HistoryHooks hooks_;
    QComboBox* learners_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QLabel* due_ = nullptr;
    QPushButton* review_ = nullptr;
    QPointer<ProgressWindow> progress_;
    QStringList reviewLeft_;  // the due characters not yet written in this review
    bool reviewing_ = false;
};

}  // namespace history
