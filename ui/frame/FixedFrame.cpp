#include "ui/frame/FixedFrame.h"

#include "ui/frame/NoResizeOnX11.h"
#include "ui/frame/UnmaximiseOnWayland.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace gbcode {

namespace {

constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

FixedFrame::FixedFrame(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool FixedFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Show) {
        // Before the window is mapped: window managers read the hints at the map.
        NoResizeOnX11::SetMotifHints(window_);
    } else if (event->type() == QEvent::WindowStateChange && (window_.windowState() & kSized)) {
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            UnmaximiseOnWayland::Leave(window_, kSized);
        } else {
            window_.setWindowState(window_.windowState() & ~kSized);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gbcode
