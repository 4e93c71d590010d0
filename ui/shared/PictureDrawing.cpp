#include "PictureDrawing.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace picture {

QPainterPath StrokePath(const stroke::StrokeOutline& outline) {
    using Kind = stroke::PathElement::Kind;
    QPainterPath path;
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

namespace {

// The width of the pen that reveals a stroke along its median, in units of
// the box: wider than any stroke, narrower than the gap between two parts of
// one stroke that run side by side.
constexpr double kRevealWidth = 150;
// The median is taken back this far before its first point: the brush's
// head lies behind where its centre line starts.
constexpr double kHeadReach = 60;

QPointF At(const stroke::PicturePoint& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

double Between(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The median's first `progress` share of its length, as a path, begun a
// little behind its first point.
QPainterPath MedianPart(const std::vector<stroke::PicturePoint>& median, double progress) {
    QPainterPath path;
    if (median.empty()) return path;
    QPointF start = At(median.front());
    if (median.size() > 1) {
        const QPointF second = At(median[1]);
        const double first = Between(start, second);
        if (first > 0) start -= (second - start) * (kHeadReach / first);
    }
    path.moveTo(start);
    path.lineTo(At(median.front()));
    double left = MedianLength(median) * std::clamp(progress, 0.0, 1.0);
    for (std::size_t i = 1; i < median.size() && left > 0; ++i) {
        const QPointF a = At(median[i - 1]);
        const QPointF b = At(median[i]);
        const double piece = Between(a, b);
        if (piece <= left) {
            path.lineTo(b);
        } else {
            path.lineTo(a + (b - a) * (left / piece));
        }
        left -= piece;
    }
    return path;
}

void ToBox(QPainter& painter, const QRectF& square) {
    painter.translate(square.topLeft());
    painter.scale(square.width() / stroke::kPictureBox, square.height() / stroke::kPictureBox);
}

// Stroke `index` in the box's coordinates (the painter already scaled).
void PaintStroke(QPainter& painter, const stroke::CharacterPicture& picture, int index, double progress,
                 const QColor& colour) {
    const QPainterPath outline = StrokePath(picture.strokes[static_cast<std::size_t>(index)]);
    const bool hasMedian = static_cast<std::size_t>(index) < picture.medians.size() &&
                           !picture.medians[static_cast<std::size_t>(index)].empty();
    if (progress >= 1.0 || !hasMedian) {
        if (progress <= 0.0) return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(outline);
        return;
    }
    if (progress <= 0.0) return;
    // The outline shows where a wide pen moving along the median has been.
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, kRevealWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(MedianPart(picture.medians[static_cast<std::size_t>(index)], progress));
    painter.restore();
}

}  // namespace

double MedianLength(const std::vector<stroke::PicturePoint>& median) {
    double total = 0;
    for (std::size_t i = 1; i < median.size(); ++i) total += Between(At(median[i - 1]), At(median[i]));
    return total;
}

void DrawStrokes(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture,
                 const StrokesLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    ToBox(painter, square);
    const int count = static_cast<int>(picture.strokes.size());
    for (int i = 0; i < count; ++i) {
        if (i == look.current) {
            // Under the part still to be drawn, the pale outline when the rest shows.
            if (look.showRest && look.progress < 1.0) PaintStroke(painter, picture, i, 1.0, kToCome);
            PaintStroke(painter, picture, i, look.progress, look.currentColour);
        } else if (i < look.written) {
            const bool ofRadical = look.radical && std::binary_search(picture.radicalStrokes.begin(),
                                                                      picture.radicalStrokes.end(), i);
            PaintStroke(painter, picture, i, 1.0, ofRadical ? kRadicalInk : kInk);
        } else if (look.showRest) {
            PaintStroke(painter, picture, i, 1.0, kToCome);
        }
    }
    painter.restore();
}

void DrawStroke(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture, int index,
                double progress, const QColor& colour) {
    if (index < 0 || index >= static_cast<int>(picture.strokes.size())) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    ToBox(painter, square);
    PaintStroke(painter, picture, index, progress, colour);
    painter.restore();
}

void DrawStartMark(QPainter& painter, const QRectF& square, const stroke::CharacterPicture& picture, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= picture.medians.size()) return;
    const auto& median = picture.medians[static_cast<std::size_t>(index)];
    if (median.empty()) return;
    const double scale = square.width() / stroke::kPictureBox;
    const auto toSquare = [&](QPointF p) { return square.topLeft() + p * scale; };
    const QPointF start = toSquare(At(median.front()));
    const double radius = std::clamp(square.width() * 0.05, 2.5, 6.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The tick: from the start a little way along the median's first piece
    // that is long enough to show a direction.
    for (std::size_t i = 1; i < median.size(); ++i) {
        const QPointF next = toSquare(At(median[i]));
        const double reach = Between(start, next);
        if (reach < radius * 2 && i + 1 < median.size()) continue;
        if (reach > 0) {
            const QPointF tip = start + (next - start) * (std::min(reach, radius * 3.2) / reach);
            painter.setPen(QPen(kStartMark, std::max(1.2, radius * 0.55), Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(start, tip);
        }
        break;
    }
    painter.setPen(QPen(Qt::white, std::max(1.0, radius * 0.35)));
    painter.setBrush(kStartMark);
    painter.drawEllipse(start, radius, radius);
    painter.restore();
}

}  // namespace picture
