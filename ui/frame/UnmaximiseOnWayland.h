#pragma once

#include <Qt>

class QWidget;

namespace gbcode::UnmaximiseOnWayland {

// Takes the window out of the given states (maximised, full screen) on Wayland. A
// maximised toplevel must commit the maximised size; Qt 6.4 keeps the fixed size, and the
// compositor ends the program for that protocol error. So the window, whose new state Qt
// has already acknowledged, is unmapped before it draws in it, and mapped afresh, normal,
// once the current event is over.
void Leave(QWidget& window, Qt::WindowStates states);

} // namespace gbcode::UnmaximiseOnWayland
