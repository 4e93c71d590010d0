/*
 * Turns stroke outlines into Qt paths and paints them, with the practice grid, into a square
 * chosen by the caller. Both drawing functions save the painter's state and restore it, so pens,
 * brushes and scaling never leak into what is painted next.
 */
#include "PictureDrawing.h"

#include <QPainter>
#include <QPen>

namespace picture {

QPainterPath StrokePath(const stroke::StrokeOutline& outline) {
    using Kind = stroke::PathElement::Kind;
    QPainterPath path;
    // With the winding rule, parts of an outline that overlap in the same direction stay filled;
    // the odd-even default would leave holes there.
    path.setFillRule(Qt::WindingFill);
    const auto pt = [](const stroke::PicturePoint& p) { return QPointF(p.x, p.y); };
    for (const auto& e : outline) {
        switch (e.kind) {
            case Kind::Move: path.moveTo(pt(e.p[0])); break;
            case Kind::Line: path.lineTo(pt(e.p[0])); break;
            case Kind::Quad: path.quadTo(pt(e.p[0]), pt(e.p[1])); break;
            case Kind::Cubic: path.cubicTo(pt(e.p[0]), pt(e.p[1]), pt(e.p[2])); break;
            case Kind::Close: path.closeSubpath(); break;
        }
    }
    return path;
}

void DrawGrid(QPainter& painter, const QRectF& square) {
    painter.save();
    // Without antialiasing the thin lines stay crisp instead of blurring over two pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::white);
    QPen border(kGrid, square.width() >= 120 ? 2 : 1);
    painter.setPen(border);
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    QPen dashed(kGrid, 1, Qt::DashLine);
    painter.setPen(dashed);
    const QPointF c = square.center();
    painter.drawLine(QPointF(square.left(), c.y()), QPointF(square.right(), c.y()));
    painter.drawLine(QPointF(c.x(), square.top()), QPointF(c.x(), square.bottom()));
    painter.restore();
}

void DrawStrokes(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture, int written,
                 int current, bool showRest) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.translate(square.topLeft());
    // From here on coordinates are those of the picture's box, so the outlines are drawn unchanged
    // at any size.
    painter.scale(square.width() / stroke::kPictureBox, square.height() / stroke::kPictureBox);
    const int count = static_cast<int>(picture.strokes.size());
    for (int i = 0; i < count; ++i) {
        QColor colour;
        // Tested before written, so the current stroke is red even when it also counts as written.
        // A value such as -1 matches no stroke.
        if (i == current) {
            colour = kCurrent;
        } else if (i < written) {
            colour = kInk;
        } else if (showRest) {
            colour = kToCome;
        } else {
            continue;
        }
        painter.setBrush(colour);
        painter.drawPath(StrokePath(picture.strokes[static_cast<std::size_t>(i)]));
    }
    painter.restore();
}

}  // namespace picture
