#pragma once
// Practice sheets (字帖). One kind has a block for every row of a query: the
// character's strokes step by step on a line of their own, then a line of
// practice squares (田字格, 米字格, 方格 or 回宫格) with the model character and
// grey copies to trace, then rows of empty squares to write in. The other
// kinds (词语 / 句子) write the text in order, a word or a line at a time:
// the model and its copies packed in rows, the rest of the last row empty.
// Over each square a 四线三格 may carry the reading.
//
// The sheet in parts, each its own header:
//   SheetModes.h         the kinds of sheet, declared once, and how each cuts the text
//   SheetOptionValues.h  what the teacher chooses (SheetOptions)
//   SheetOptionTable.h   the options' names, labels and ranges
//   SheetUnits.h         the text as rows and units
//   SheetLayout.h        the layout in points, page by page
//   SheetPinyin.h        pinyin as a schoolbook sets it
//   SheetFonts.h         the fonts
//   SheetPaint.h         the layout drawn on a paged device
//   SheetPdf.h           the PDF document and its file
// This header brings them all.

#include "SheetFonts.h"
#include "SheetLayout.h"
#include "SheetModes.h"
#include "SheetOptionValues.h"
#include "SheetPaint.h"
#include "SheetPdf.h"
#include "SheetPinyin.h"
#include "SheetUnits.h"
