#pragma once

#include <QAbstractButton>

namespace gbcode {

// A flat push button: at rest only its caption on the parent's background; a thin raised
// edge while the mouse is over it; a thin sunken edge, with the caption moved one pixel
// right and down, while it is held with the cursor inside. It clicks when the left button
// is released over it after being pressed on it, and never takes the keyboard focus.
class FlatButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit FlatButton(const QString& caption, QWidget* parent = nullptr);

    bool IsHovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetHovered(bool hovered);

    bool hovered_ = false;
};

} // namespace gbcode
