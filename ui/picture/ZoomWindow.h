#pragma once
// 放大: the place to learn a character, in a window of its own, as large as
// the user makes it: its stroke-order picture with the animation's controls,
// its reading in the text and its other readings, its radical, strokes and
// words, every step with its name, beside the practice page (描红 / 默写),
// whose writing pad fills the room the window gives it. Page Up / Page Down,
// 上一字 / 下一字 and a list move through the query's characters. The window
// can be resized and maximised and keeps its size and place (within the
// screen) in the program's settings. The main window keeps its own size.
// Over it all, the learner chosen (the same as the tab's) and the
// characters due today, where the window around it puts them.

#include <QStringList>
#include <QWidget>
#include <memory>

#include "PracticeMode.h"
#include "StrokeAnimation.h"

class FactsPanel;
class QueryModel;
namespace stroke {
class DataSet;
}  // namespace stroke
class QComboBox;
class QLabel;
class QToolButton;

class ZoomWindow : public QWidget {
    Q_OBJECT

public:
    // A window of its own (no parent), its size and place kept in settings.
    // Its facts are those of `data`, read at their places in the query of
    // `rows` (may be null).
    ZoomWindow(std::shared_ptr<settings::Settings> settings, std::shared_ptr<stroke::DataSet> data, QueryModel* rows);

    // Writes `character` of `picture` at `level`.
    void Start(const stroke::CharacterPicture* picture, const QString& character, const QStringList& strokeNames,
               practice::Level level);
    practice::PracticeMode* Page() const { return page_; }
    picture::StrokeAnimation* Animation() const { return animation_; }
    // The character's facts (readings, radical, words), as the tab's.
    FactsPanel* Facts() const { return facts_; }
    // The query's characters, for the list; `current` is the one shown.
    void SetCharacters(const QStringList& characters, int current);
    QStringList Characters() const;
    // The numbered names of the steps shown ("1 撇　2 横 …").
    QString StepNames() const;
    // Whether the picture and the steps are shown: not while 默写 is under way.
    bool AnswerShown() const;
    // The window's keys, by mode, each once.
    static QString KeyList();
    // A line over the picture and the pad (the learner chosen and the
    // characters due, history::HistoryPanel): the window takes it for its own.
    void SetHistoryBar(QWidget* bar);
    QWidget* HistoryBar() const { return historyBar_; }

signals:
    // Page Up / Page Down or 上一字 / 下一字: the character before (-1) or after (1).
    void MoveRequested(int direction);
    // The list: the query's character `index` (from 0).
    void CharacterChosen(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    practice::PracticeMode* page_ = nullptr;
    picture::StrokeAnimation* animation_ = nullptr;
    QWidget* picture_ = nullptr;
    QToolButton* play_ = nullptr;
    FactsPanel* facts_ = nullptr;
    QLabel* steps_ = nullptr;
    QComboBox* characters_ = nullptr;
    QWidget* historyBar_ = nullptr;
    std::shared_ptr<settings::Settings> settings_;
    bool placed_ = false;
    bool answerHidden_ = false;  // 默写 under way: the picture and the steps wait
    void HideAnswer(bool hidden);
};
