#pragma once
// The fonts of a sheet: a 楷体 for model characters, a plain Chinese face for
// the rest, the 楷体 shipped beside the program where the system has none.

#include <QFont>
#include <QString>
#include <QStringList>

// The font family that draws a model character: a 楷体 where one has it, else
// the first Chinese font that has it (BabelStone Han covers every CJK block);
// empty when no installed font draws it.
QString SheetModelFamily(const QString& character);

// Families that carry Chinese, in the order they are asked for: for model
// characters (a 楷体 first) or for the rest (a plain face first).
QStringList SheetFamilies(bool model);

// The plain face for titles, captions and footers, in points.
QFont SheetFont(double points);
