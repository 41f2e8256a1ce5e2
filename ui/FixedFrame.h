#pragma once

#include <QObject>

class QWidget;

namespace gbcode {

// Keeps a fixed-size window at its size whatever the desktop asks of it, where Qt 6.4
// cannot be told so:
// - On X11 its Motif hints offer the window manager moving and closing only, with a
//   border and a title bar holding the system menu and close box. Qt always adds the
//   resize function and the resize handle there, even for a window of fixed size.
// - A request to maximise it or show it full screen (from Qt's own title bar on Wayland,
//   which always offers maximise, or from the compositor or window manager) is undone.
//   On Wayland a maximised toplevel must commit the maximised size; Qt keeps the fixed
//   size and the compositor ends the program for that protocol error. So there the
//   window is unmapped before it draws in that state and mapped afresh, normal.
class FixedFrame : public QObject {
    Q_OBJECT

public:
    explicit FixedFrame(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetMotifHints();
    void LeaveMaximised();

    QWidget& window_;
};

} // namespace gbcode
