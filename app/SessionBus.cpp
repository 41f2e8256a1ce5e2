#include "app/SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

namespace gbcode {

void SessionBus::NoAutolaunch() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return;
    }
    // The user's bus of a systemd session, which libdbus looks for next.
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty()) {
        std::error_code error;
        if (std::filesystem::is_socket(std::filesystem::path(runtime.toStdString()) / "bus",
                                       error)) {
            return;
        }
    }
    // No transport of that name: libdbus fails to connect, and tries nothing else.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace gbcode
