#include "PinyinPopup.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <string_view>
#include <vector>

#include "CharacterFinders.h"

namespace lookup {

namespace {

bool IsPinyinLetter(QChar c) {
    static const QString marked = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ");
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'ü' || c == u'Ü' || c == u':' ||
           c == u'\'' || c == u' ' || marked.contains(c.toLower());
}

// A tone typed after a syllable's letters (xue2).
bool IsToneDigit(const QString& text, qsizetype i) {
    return i > 0 && text[i] >= u'1' && text[i] <= u'5' && IsPinyinLetter(text[i - 1]) && text[i - 1] != u' ';
}

}  // namespace

PinyinPopup::PinyinPopup(QLineEdit* edit, CharacterFinders* finders, QWidget* window)
    : QListWidget(window), edit_(edit), editObject_(edit), finders_(finders) {
    setObjectName(QStringLiteral("PinyinPopup"));
    setFocusPolicy(Qt::NoFocus);  // typing stays in the box
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    QFont big = font();
    big.setPixelSize(20);
    setFont(big);
    setToolTip(QStringLiteral("按数字键选字，Esc 关闭"));
    // A child created before its window is shown would appear along with it, so it is hidden
    // explicitly until there is something to offer.
    hide();
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Pick(row(item)); });
    connect(edit, &QLineEdit::textEdited, this, &PinyinPopup::Offer);
    if (finders_) connect(finders_, &CharacterFinders::Ready, this, [this] {
        // The index may arrive after the user has gone elsewhere, so the row opens only if the box
        // still has the focus.
        if (edit_ && edit_->hasFocus()) Offer();
    });
    // The keys reach the box's combo box first, where the box is a combo box's.
    edit->installEventFilter(this);
    if (auto* owner = qobject_cast<QComboBox*>(edit->parentWidget())) {
        owner_ = owner;
        owner->installEventFilter(this);
    }
}

int PinyinPopup::PinyinStart() const {
    const QString text = edit_->text();
    if (text.size() > kMaxText) return -1;
    int start = edit_->cursorPosition();
    const int end = start;
    while (start > 0 && (IsPinyinLetter(text[start - 1]) || IsToneDigit(text, start - 1))) --start;
    while (start < end && text[start] == u' ') ++start;  // spaces before the letters part them from what was there
    return start < end ? start : -1;
}

void PinyinPopup::Offer() {
    offered_.clear();
    clear();
    const int start = edit_ ? PinyinStart() : -1;
    const stroke::PinyinIndex* index = finders_ ? finders_->Pinyin() : nullptr;
    if (start >= 0 && finders_ && !index) finders_->Request();  // built once; offered when ready
    if (start < 0 || !index) {
        hide();
        return;
    }
    const QString typed = edit_->text().mid(start, edit_->cursorPosition() - start);
    const std::vector<char32_t> found = finders_->FindPinyin(typed);
    for (std::size_t i = 0; i < found.size() && i < static_cast<std::size_t>(kMaxOffered); ++i) {
        const QString c = QString::fromUcs4(&found[i], 1);
        offered_ << c;
        auto* item = new QListWidgetItem(QStringLiteral("%1 %2").arg(i + 1).arg(c), this);
        item->setToolTip(c);
    }
    if (offered_.isEmpty()) {
        hide();
        return;
    }
    // Under the box, as wide as the characters need, within the window.
    int width = 2 * frameWidth() + 4;
    for (int i = 0; i < count(); ++i) width += fontMetrics().horizontalAdvance(item(i)->text()) + 14;
    QWidget* window = parentWidget();
    const QPoint under = edit_->mapTo(window, QPoint(0, edit_->height() + 4));
    width = std::min(width, window->width() - 4);
    const int x = std::clamp(under.x(), 2, window->width() - width - 2);
    setGeometry(x, under.y(), width, fontMetrics().height() + 2 * frameWidth() + 10);
    show();
    raise();
}

void PinyinPopup::Pick(int i) {
    if (!edit_ || i < 0 || i >= offered_.size()) return;
    const int start = PinyinStart();
    const stroke::PinyinIndex* index = finders_ ? finders_->Pinyin() : nullptr;
    if (start < 0 || !index) return;
    // The character takes the place of the first syllable's letters; the
    // syllables after it stay, offered next (chifan: 吃, then fan).
    const int end = edit_->cursorPosition();
    const QByteArray typed = edit_->text().mid(start, end - start).toUtf8();
    // With tones typed (xue2) the whole run gives way to the character.
    const std::size_t bytes = finders_->WithoutTones(QString::fromUtf8(typed)).letters != QString::fromUtf8(typed)
                                  ? 0
                                  : index->FirstSyllableBytes(std::string_view(typed.constData(), typed.size()));
    const int length = bytes == 0 ? end - start : static_cast<int>(QString::fromUtf8(typed.left(static_cast<qsizetype>(bytes))).size());
    const int after = end - start - length;  // the letters left
    edit_->setSelection(start, length);
    edit_->insert(offered_[i]);  // one undo step, and the box's change signals
    edit_->setCursorPosition(edit_->cursorPosition() + after);
    Offer();
}

bool PinyinPopup::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == editObject_ || (owner_ && watched == owner_)) && isVisible()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9 && !(key->modifiers() & Qt::ControlModifier)) {
                // A digit right after the letters is their tone (xue2), typed
                // into the box; after the tone a digit picks.
                const int start = PinyinStart();
                const QString typed = start >= 0 ? edit_->text().mid(start, edit_->cursorPosition() - start) : QString();
                const bool toned = finders_ && finders_->WithoutTones(typed).tone != 0;
                const int i = key->key() - Qt::Key_1;
                if (toned && i < offered_.size()) {
                    Pick(i);
                    return true;
                }
            } else if (key->key() == Qt::Key_Escape) {
                hide();
                return true;
            } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                hide();  // 查询 as before, with the letters as typed
            }
        } else if (event->type() == QEvent::FocusOut) {
            hide();
        }
    }
    return QListWidget::eventFilter(watched, event);
}

}  // namespace lookup
