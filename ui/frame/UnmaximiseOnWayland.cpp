#include "ui/frame/UnmaximiseOnWayland.h"

#include <QTimer>
#include <QWidget>

namespace gbcode::UnmaximiseOnWayland {

void Leave(QWidget& window, Qt::WindowStates states) {
    window.hide();
    window.setWindowState(window.windowState() & ~states);
    QTimer::singleShot(0, &window, [&window] { window.show(); });
}

} // namespace gbcode::UnmaximiseOnWayland
