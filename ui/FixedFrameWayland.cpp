#include "ui/FixedFrameWayland.h"

#include <QTimer>
#include <QWidget>

namespace gbcode::FixedFrameWayland {

void Leave(QWidget& window, Qt::WindowStates states) {
    window.hide();
    window.setWindowState(window.windowState() & ~states);
    QTimer::singleShot(0, &window, [&window] { window.show(); });
}

} // namespace gbcode::FixedFrameWayland
