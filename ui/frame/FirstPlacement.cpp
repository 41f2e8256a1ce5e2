#include "ui/frame/FirstPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace gbcode {

FirstPlacement::FirstPlacement(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

// The window manager frames the window only once it is on the screen. Qt tells the
// window when it is moved, exposed and activated, but not when it learns the frame's
// extents, and its first readings can be off while the window manager is still at work:
// so the frame is read again at each of the window's events, and a new frame counts
// once a reading has held for a moment.
bool FirstPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::Show:
            if (!watch_.isActive()) {
                Centre();
                lastReading_ = centredMargins_;
                watch_.start(kWatchMs, this);
            }
            break;
        case QEvent::Move:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            Look();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstPlacement::timerEvent(QTimerEvent* event) {
    if (event->timerId() == watch_.timerId()) {
        Stop();
    } else if (event->timerId() == settle_.timerId()) {
        settle_.stop();
        const QMargins margins = FrameMargins();
        const bool plausible = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
                               margins.bottom() >= 0;
        if (margins != lastReading_) {
            Look();
        } else if (plausible && margins != centredMargins_) {
            Centre();
            Stop();
        }
    } else {
        QObject::timerEvent(event);
    }
}

void FirstPlacement::Look() {
    if (!watch_.isActive()) {
        return;
    }
    const QMargins margins = FrameMargins();
    if (margins != lastReading_ || !settle_.isActive()) {
        lastReading_ = margins;
        settle_.start(kSettleMs, this);
    }
}

// Once placed, the window is the user's to move.
void FirstPlacement::Stop() {
    settle_.stop();
    watch_.stop();
    window_.removeEventFilter(this);
}

QMargins FirstPlacement::FrameMargins() const {
    const QWindow* window = window_.windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

// Centred on the primary screen's full area, frame included, never off its top left.
// The client area is placed, not the frame: Qt's own idea of where the frame stands lags
// behind while the window manager is still at work.
void FirstPlacement::Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    centredMargins_ = FrameMargins();
    const QSize frame = window_.size().grownBy(centredMargins_);
    const QPoint frameTopLeft(area.x() + std::max(0, (area.width() - frame.width()) / 2),
                              area.y() + std::max(0, (area.height() - frame.height()) / 2));
    window_.setGeometry(QRect(frameTopLeft + QPoint(centredMargins_.left(), centredMargins_.top()),
                              window_.size()));
}

} // namespace gbcode
