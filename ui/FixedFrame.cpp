#include "ui/FixedFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace gbcode {

namespace {

// _MOTIF_WM_HINTS, as Motif and every X11 window manager read it.
struct MotifWmHints {
    std::uint32_t flags;
    std::uint32_t functions;
    std::uint32_t decorations;
    std::int32_t inputMode;
    std::uint32_t status;
};
constexpr std::uint32_t kHintsFunctions = 1U << 0;
constexpr std::uint32_t kHintsDecorations = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;
constexpr std::uint32_t kDecorationMenu = 1U << 4;

constexpr Qt::WindowStates kSized = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

FixedFrame::FixedFrame(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool FixedFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Show) {
            // Before the window is mapped: window managers read the hints at the map.
            SetMotifHints();
        } else if (event->type() == QEvent::WindowStateChange && (window_.windowState() & kSized)) {
            LeaveMaximised();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FixedFrame::SetMotifHints() {
    // Qt's offscreen platform answers for X11 too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    if (atom == nullptr) {
        return;
    }
    const MotifWmHints hints{kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                             kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window_.winId()), atom->atom, atom->atom, 32,
                        sizeof(hints) / sizeof(std::uint32_t), &hints);
    std::free(atom);
}

void FixedFrame::LeaveMaximised() {
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        window_.setWindowState(window_.windowState() & ~kSized);
        return;
    }
    // Qt has acknowledged the state; the window must not draw in it. Mapped again once
    // this event is over, as a new toplevel in the normal state.
    window_.hide();
    window_.setWindowState(window_.windowState() & ~kSized);
    QTimer::singleShot(0, &window_, [this] { window_.show(); });
}

} // namespace gbcode
