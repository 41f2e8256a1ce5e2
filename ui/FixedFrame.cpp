#include "ui/FixedFrame.h"

#include "ui/FixedFrameWayland.h"
#include "ui/FixedFrameX11.h"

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
        FixedFrameX11::SetMotifHints(window_);
    } else if (event->type() == QEvent::WindowStateChange && (window_.windowState() & kSized)) {
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            FixedFrameWayland::Leave(window_, kSized);
        } else {
            window_.setWindowState(window_.windowState() & ~kSized);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gbcode
