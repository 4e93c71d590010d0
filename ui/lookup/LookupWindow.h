#pragma once
// 查字: finding a character one cannot type, in a window of its own beside
// the main one. Three tabs: 手写 (write it on a pad: candidates after each
// stroke, in any stroke order), 部首 (its radical, then the strokes left) and
// 拼音 (its reading, with or without its tone). A click on a character puts it into the
// main window's input box; a second click, or Enter, looks it up.

#include <QListWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "InkPad.h"
#include "Settings.h"
#include "stroke/DataSet.h"
#include "Worker.h"
#include "stroke/Recogniser.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace lookup {

class CharacterFinders;

// Characters as large cells, with headings between groups (一画, 3画 …)
// that cannot be chosen. A click or Enter picks a character; a click on the
// character just picked, or Enter on it, chooses it.
class CharacterGrid : public QListWidget {
    Q_OBJECT

public:
    explicit CharacterGrid(int pixelSize, QWidget* parent = nullptr);
    void AddHeading(const QString& text);
    // `label` is shown (e.g. "1 吃"); the character is what is picked.
    void AddCharacter(const QString& character, const QString& label = QString());
    // The characters, in order, headings left out.
    QStringList Characters() const;

signals:
    void Picked(const QString& character);
    void Chosen(const QString& character);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Click(QListWidgetItem* item);
    QListWidgetItem* last_ = nullptr;
};

// The pad of the 手写 tab: the strokes written so far, in ink.
class HandwritingPad : public practice::InkPad {
    Q_OBJECT

public:
    explicit HandwritingPad(QWidget* parent = nullptr);
    const std::vector<stroke::InkStroke>& Ink() const { return ink_; }
    void UndoStroke();
    void Clear();

signals:
    void InkChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void StrokeFinished(std::vector<QPointF> points) override;

private:
    std::vector<std::vector<QPointF>> strokes_;  // as drawn, in widget pixels (at the size drawn)
    std::vector<stroke::InkStroke> ink_;         // the same in the 1024 box
};

class LookupWindow : public QWidget {
    Q_OBJECT

public:
    LookupWindow(std::shared_ptr<stroke::DataSet> data, CharacterFinders* finders, std::shared_ptr<settings::Settings> settings,
                 QWidget* parent = nullptr);
    ~LookupWindow() override;

    QTabWidget* Tabs() const { return tabs_; }
    HandwritingPad* Pad() const { return pad_; }
    CharacterGrid* Candidates() const { return candidates_; }
    CharacterGrid* RadicalGrid() const { return radicals_; }
    CharacterGrid* RadicalCharacters() const { return radicalCharacters_; }
    QLineEdit* PinyinField() const { return pinyinField_; }
    CharacterGrid* PinyinCharacters() const { return pinyinCharacters_; }
    // Whether a recognition is running (its candidates not yet shown).
    bool Recognising() const { return pending_ > 0; }

    // Shows the characters under a radical ("氵").
    void ShowRadical(const QString& radical);

signals:
    void Picked(const QString& character);
    void Chosen(const QString& character);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeHandwritingTab();
    QWidget* MakeRadicalTab();
    QWidget* MakePinyinTab();
    void FillRadicals();
    // A radical's tooltip: its name (口字旁) or reading, and the look-alikes it is not.
    QString RadicalTip(const QString& radical) const;
    void FillPinyin();
    void Recognise();
    void ShowCandidates(unsigned generation, const std::vector<char32_t>& found);

    std::shared_ptr<stroke::DataSet> data_;
    CharacterFinders* finders_;
    std::shared_ptr<settings::Settings> settings_;
    QTabWidget* tabs_ = nullptr;
    HandwritingPad* pad_ = nullptr;
    QLabel* padNote_ = nullptr;
    CharacterGrid* candidates_ = nullptr;
    CharacterGrid* radicals_ = nullptr;
    CharacterGrid* radicalCharacters_ = nullptr;
    QLineEdit* pinyinField_ = nullptr;
    QLabel* pinyinNote_ = nullptr;
    CharacterGrid* pinyinCharacters_ = nullptr;
    unsigned generation_ = 0;  // of the ink; older answers are dropped
    int pending_ = 0;
    ui::Worker recogniser_;  // one recognition at a time; last: it goes first, waiting for the one running
};

}  // namespace lookup
