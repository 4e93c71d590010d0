#pragma once
// Pinyin typed into an input box, offered as characters: a short row under
// the box lists the characters read so (toneless, the commonest first) while
// the letters before the cursor read as pinyin. A click or the number keys
// 1–9 put the character in place of the letters; Escape closes the row.
// Chinese typed or pasted, and long texts, are left alone.

#include <QListWidget>
#include <QPointer>

class QLineEdit;

namespace lookup {

class CharacterFinders;

class PinyinPopup : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kMaxOffered = 9;
    static constexpr int kMaxText = 48;  // a longer box is pasted text, not pinyin being typed

    // Sits over `window` (the box's window), under `edit`.
    PinyinPopup(QLineEdit* edit, CharacterFinders* finders, QWidget* window);

    // The characters offered now, in order.
    QStringList Offered() const { return offered_; }
    // Puts the offered character i (from 0) in place of the typed pinyin.
    void Pick(int i);
    // Offers the characters for the letters before the cursor (or hides).
    void Offer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the pinyin before the cursor begins, or -1 when none is there.
    int PinyinStart() const;

    QPointer<QLineEdit> edit_;
    // The same box as an object, only compared with: a box being destroyed
    // still sends events, when it is no longer a QLineEdit for edit_ to give.
    const QObject* editObject_;
    QPointer<QWidget> owner_;  // the combo box the box belongs to, if any
    CharacterFinders* finders_;
    QStringList offered_;
};

}  // namespace lookup
