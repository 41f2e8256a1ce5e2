#pragma once

#include <QObject>

class QWidget;

namespace gbcode {

// Keeps a fixed-size window at its size whatever the desktop asks of it, where Qt 6.4
// cannot be told so: on X11 through its Motif hints (NoResizeOnX11), and a request to
// maximise it or show it full screen (from Qt's own title bar on Wayland, which always
// offers maximise, or from the compositor or window manager) undone, on Wayland in the
// way its protocol allows (UnmaximiseOnWayland).
class FixedFrame : public QObject {
    Q_OBJECT

public:
    explicit FixedFrame(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

} // namespace gbcode
