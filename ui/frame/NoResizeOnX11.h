#pragma once

class QWidget;

namespace gbcode::NoResizeOnX11 {

// Sets the window's Motif hints, which the window manager reads when the window is
// mapped: moving and closing only, with a border and a title bar holding the system menu
// and close box. Qt 6.4 always offers the resize function and the resize handle there,
// even for a window of fixed size. Does nothing off X11 (Qt's offscreen platform too
// answers for X11, with no connection).
void SetMotifHints(QWidget& window);

} // namespace gbcode::NoResizeOnX11
