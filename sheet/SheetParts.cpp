// What the sheet's own sources share.
#include "SheetParts.h"

#include <QChar>
#include <QList>

#include "SheetOptionValues.h"

namespace sheetparts {

// The character's picture, when the set has one that agrees with the row.
const stroke::CharacterPicture* PictureOf(const stroke::StrokePictures& pictures, const QString& character,
                                          int strokeCount) {
    const QList<uint> codes = character.toUcs4();
    return codes.size() == 1 ? pictures.FindAgreeing(static_cast<char32_t>(codes.front()), strokeCount) : nullptr;
}

// Length in code units of the character that starts at text[pos].
qsizetype CharLength(const QString& text, qsizetype pos) {
    return pos + 1 < text.size() && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate() ? 2 : 1;
}

bool IsMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return (category >= QChar::Punctuation_Connector && category <= QChar::Punctuation_Other) ||
           c == U'～' || c == U'·';
}

QPageSize PageSizeOf(SheetPaper paper) {
    return QPageSize(paper == SheetPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

}  // namespace sheetparts
