/*
 * Turns mouse, pen and touch input into strokes. Each kind of event feeds the same steps: Begin
 * starts a point list, Extend adds to it, and Finish hands it to the subclass through
 * StrokeFinished. pressed_ guards that order, so moves and releases without an accepted start are
 * ignored.
 */
#include "InkPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>
#include <utility>

#include "stroke/StrokePictures.h"

namespace practice {

InkPad::InkPad(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
}

QRectF InkPad::Square() const {
    const double side = std::min(width(), height());
    return QRectF((width() - side) / 2, 0, side, side);
}

// In a 400 by 300 widget the square is 300 wide with its left edge at 50, so (200, 150) becomes
// (512, 512). Points outside the square are not clamped and give values below 0 or above 1024.
QPointF InkPad::ToBox(QPointF at) const {
    const QRectF square = Square();
    return {(at.x() - square.left()) * stroke::kPictureBox / square.width(),
            (at.y() - square.top()) * stroke::kPictureBox / square.height()};
}

void InkPad::DrawInk(QPainter& painter, const std::vector<QPointF>& points, const QColor& colour) const {
    if (points.empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, std::max(3.0, Square().width() * 0.035), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A path holding just its start point draws nothing, so a tap is drawn as a point, which the
    // round cap makes a dot.
    if (points.size() == 1) {
        painter.drawPoint(points.front());
    } else {
        QPainterPath path(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
        painter.drawPath(path);
    }
    painter.restore();
}

void InkPad::Begin(QPointF at) {
    if (!Accepts()) return;
    pressed_ = true;
    drawing_ = {at};
    StrokeBegun();
    update();
}

void InkPad::Extend(QPointF at) {
    if (!pressed_) return;
    // A release often repeats the last move's position; a point equal to the one before it is
    // dropped.
    if (drawing_.empty() || drawing_.back() != at) drawing_.push_back(at);
    update();
}

void InkPad::Finish() {
    if (!pressed_) return;
    pressed_ = false;
    // The list is emptied before StrokeFinished runs, so Drawing() is already empty there.
    StrokeFinished(std::exchange(drawing_, {}));
}

// StrokeFinished is not called and no repaint is requested; the caller asks for one.
void InkPad::CancelDrawing() {
    pressed_ = false;
    drawing_.clear();
}

void InkPad::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Begin(event->position());
}

void InkPad::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) Extend(event->position());
}

void InkPad::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Extend(event->position());
        Finish();
    }
}

#if QT_CONFIG(tabletevent)
void InkPad::tabletEvent(QTabletEvent* event) {
    // The pen's own events: taken here, so that no mouse events are made of them.
    switch (event->type()) {
        case QEvent::TabletPress: Begin(event->position()); break;
        case QEvent::TabletMove: Extend(event->position()); break;
        case QEvent::TabletRelease:
            Extend(event->position());
            Finish();
            break;
        default: return;
    }
    event->accept();
}
#endif

bool InkPad::event(QEvent* event) {
    // A finger: the first touch point draws.
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (touch->points().isEmpty()) return true;
            const QEventPoint& point = touch->points().front();
            if (event->type() == QEvent::TouchBegin) {
                Begin(point.position());
            } else {
                Extend(point.position());
                if (event->type() == QEvent::TouchEnd) Finish();
            }
            // Accepting the begin is what makes Qt send the updates and the end of the same touch.
            event->accept();
            return true;
        }
        case QEvent::TouchCancel:
            CancelDrawing();
            update();
            return true;
        default: return QWidget::event(event);
    }
}

}  // namespace practice
