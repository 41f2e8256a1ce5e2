#include "ui/look/FlatButton.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace gbcode {

FlatButton::FlatButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void FlatButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect edge = rect();
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // A one-pixel edge: raised is light at the top and left, sunken the other way round.
    const auto drawEdge = [&](const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    };
    QPoint shift;
    if (isDown()) {
        drawEdge(dark, light);
        shift = QPoint(1, 1);
    } else if (hovered_) {
        drawEdge(light, dark);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect().translated(shift), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void FlatButton::enterEvent(QEnterEvent* event) {
    SetHovered(true);
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent* event) {
    SetHovered(false);
    QAbstractButton::leaveEvent(event);
}

// While the button is held the mouse is grabbed and no enter or leave arrives, so the
// cursor position itself decides.
void FlatButton::mouseMoveEvent(QMouseEvent* event) {
    SetHovered(rect().contains(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void FlatButton::SetHovered(bool hovered) {
    if (hovered_ != hovered) {
        hovered_ = hovered;
        update();
    }
}

} // namespace gbcode
