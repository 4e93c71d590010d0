#pragma once
// A sheet's layout drawn on any paged device: a PDF (SheetPdf.h) or a printer.

#include <functional>

#include "SheetLayout.h"
#include "stroke/StrokePictures.h"

class QPageLayout;
class QPainter;
class QPagedPaintDevice;

// The layout's paper and orientation, without margins: the layout has its own.
QPageLayout SheetPageLayout(const SheetLayout& layout);

// Draws one page of the layout on painter, whose device has unitsPerPoint
// device units to a point, with the page's top-left corner at the origin.
void PaintSheetPage(QPainter& painter, double unitsPerPoint, const SheetLayout& layout, const SheetPage& page,
                    const stroke::StrokePictures& pictures);

// Called after each page drawn with the number of pages done; false stops.
using SheetProgress = std::function<bool(int pagesDone)>;

// Draws every page on a paged device (a printer set to the layout's page,
// full page) already opened by painter. Returns false when progress stopped it.
bool PaintSheet(QPainter& painter, QPagedPaintDevice& device, const SheetLayout& layout,
                const stroke::StrokePictures& pictures, const SheetProgress& progress = {});
