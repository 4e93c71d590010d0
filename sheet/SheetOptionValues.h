#pragma once
// What the teacher chooses for a sheet, as values: the kinds of square,
// paper, colour and size, and SheetOptions that holds them all. The options'
// names, labels and ranges are SheetOptionTable's.

#include <QMap>
#include <QString>

#include "SheetModes.h"

enum class SheetGrid { Tian, Mi, Fang, Huigong };
enum class SheetPaper { A4, Letter };
enum class SheetColor { Red, Green, Black, Grey };
enum class SheetSize { Small, Medium, Large };

// What the teacher chooses for a sheet.
struct SheetOptions {
    static constexpr int kMaxCopies = 10;
    static constexpr int kMinShade = 5, kMaxShade = 60;
    static constexpr int kMaxWritingLines = 5;

    SheetMode mode = SheetMode::Characters;
    SheetGrid grid = SheetGrid::Tian;
    SheetColor gridColor = SheetColor::Red;
    SheetSize size = SheetSize::Medium;
    bool pinyin = false;      // a 四线三格 with the reading over each square
    int copies = 3;           // grey copies to trace, 0 to kMaxCopies
    bool fade = false;        // copies from dark to light (描红渐淡)
    int writingLines = 1;     // rows of empty squares after each character's copies, 0 to kMaxWritingLines
    bool sandhi = true;       // 一 and 不 with the tone of running text on words and lines sheets (一个 yí gè)
    bool steps = true;        // the strokes step by step
    bool strokeNames = false; // each step's stroke name under it
    bool merge = true;        // one block per character, however often it comes
    QString title;            // empty: the queried text
    bool nameLine = false;    // 班级 ____ 姓名 ____ 日期 ____ under the title
    int traceShade = 20;      // ink of the copies to trace, in percent of black
    SheetPaper paper = SheetPaper::A4;
    bool landscape = false;
    // The teacher's reading of a character on the pinyin line, where it is
    // to be another than the one the text gives it (地 → "dì"). Belongs to
    // one text, like the title.
    QMap<QString, QString> readings;

    // Copies, shade and writing lines brought into their ranges, and values
    // that name nothing made the defaults (SheetOptionTable.cpp).
    SheetOptions Bounded() const;
    bool operator==(const SheetOptions&) const = default;
};

// The names and labels of the option table (SheetOptionTable.h), where they
// are declared and these are defined.
// "tian", "mi", "fang", "huigong": the names on the command line and in the settings.
QString SheetGridName(SheetGrid grid);
// "田字格", "米字格", "方格", "回宫格"
QString SheetGridLabel(SheetGrid grid);
// The grid of a name; false when there is none of that name.
bool SheetGridFromName(const QString& name, SheetGrid* grid);
QString SheetPaperName(SheetPaper paper);  // "a4", "letter"
bool SheetPaperFromName(const QString& name, SheetPaper* paper);
QString SheetModeName(SheetMode mode);  // "characters", "words", "lines"
QString SheetModeLabel(SheetMode mode);  // "单字", "词语", "句子"
bool SheetModeFromName(const QString& name, SheetMode* mode);
QString SheetColorName(SheetColor color);  // "red", "green", "black", "grey"
QString SheetColorLabel(SheetColor color);  // "红", "绿", "黑", "灰"
bool SheetColorFromName(const QString& name, SheetColor* color);
QString SheetSizeName(SheetSize size);  // "small", "medium", "large"
QString SheetSizeLabel(SheetSize size);  // "小（15 毫米）"
bool SheetSizeFromName(const QString& name, SheetSize* size);
// The side of a square that a size asks for, in millimetres; the squares of a
// line share the page's width, so they come out up to a few tenths larger.
double SheetSizeMillimetres(SheetSize size);
