#pragma once
// A 田字格 square to write in with the mouse, a pen or a finger: it gathers
// each stroke's points as they are drawn and hands the stroke on when the
// pen lifts. The practice pad checks each stroke; the 查字 pad recognises
// the character written so far.

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <vector>

class QColor;
class QPainter;

namespace practice {

class InkPad : public QWidget {
    Q_OBJECT

public:
    explicit InkPad(QWidget* parent = nullptr);

    // The square written in: the largest that fits, centred across, at the top.
    QRectF Square() const;
    // A point of the widget in the 1024 box of the pictures (y downwards).
    QPointF ToBox(QPointF at) const;

protected:
    // Whether a stroke may begin now.
    virtual bool Accepts() const { return true; }
    // A stroke has begun (its first point is in Drawing()).
    virtual void StrokeBegun() {}
    // The pen has lifted: the stroke's points in widget pixels, in the order drawn.
    virtual void StrokeFinished(std::vector<QPointF> points) = 0;

    // The stroke being drawn, in widget pixels.
    const std::vector<QPointF>& Drawing() const { return drawing_; }
    // Drops the stroke being drawn, if any.
    void CancelDrawing();
    // Draws a line of ink through points, as thick as the square asks.
    void DrawInk(QPainter& painter, const std::vector<QPointF>& points, const QColor& colour) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
#if QT_CONFIG(tabletevent)  // a Qt built without tablet input has no pen events (mouse and touch remain)
    void tabletEvent(QTabletEvent* event) override;
#endif
    bool event(QEvent* event) override;

private:
    void Begin(QPointF at);
    void Extend(QPointF at);
    void Finish();

    std::vector<QPointF> drawing_;
    bool pressed_ = false;
};

}  // namespace practice
