// 十 with the outline data's medians and a plain box round each stroke, and
// ink drawn along a median with the mouse: what the practice tests write.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "stroke/StrokePictures.h"

namespace uitest {

// 十's two strokes (the outline data's medians, y down; a box round each).
inline stroke::CharacterPicture Shi() {
    using stroke::PathElement;
    using stroke::PicturePoint;
    stroke::CharacterPicture picture;
    picture.medians = {{{109, 458}, {177, 478}, {373, 444}, {819, 395}, {869, 401}, {932, 424}},
                       {{456, 89}, {484, 97}, {522, 133}, {512, 307}, {507, 933}}};
    const auto at = [](int x, int y) { return PicturePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
    for (const auto& [x0, y0, x1, y1] : {std::array{100, 400, 940, 470}, std::array{470, 80, 540, 940}}) {
        picture.strokes.push_back({PathElement{PathElement::Kind::Move, {at(x0, y0)}},
                                   PathElement{PathElement::Kind::Line, {at(x1, y0)}},
                                   PathElement{PathElement::Kind::Line, {at(x1, y1)}},
                                   PathElement{PathElement::Kind::Line, {at(x0, y1)}},
                                   PathElement{PathElement::Kind::Close, {}}});
    }
    return picture;
}

// Points along a median, in the pixels of the pad's square (centred across
// a wider pad, as 放大's).
inline std::vector<QPointF> Along(const QWidget* pad, const std::vector<stroke::PicturePoint>& median) {
    const double side = std::min(pad->width(), pad->height());
    const double scale = side / 1024.0, left = (pad->width() - side) / 2;
    std::vector<QPointF> points;
    for (std::size_t i = 1; i < median.size(); ++i) {
        for (int k = 0; k < 8; ++k) {
            const double t = k / 8.0;
            points.push_back({left + (median[i - 1].x + (median[i].x - median[i - 1].x) * t) * scale,
                              (median[i - 1].y + (median[i].y - median[i - 1].y) * t) * scale});
        }
    }
    points.push_back({left + median.back().x * scale, median.back().y * scale});
    return points;
}

// A press, the moves and a release through `points`.
inline void MouseDrag(QWidget* pad, const std::vector<QPointF>& points) {
    const auto send = [pad](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, pad->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(pad, &event);
    };
    send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
    for (const QPointF& p : points) send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
}

}  // namespace uitest
