#pragma once

namespace gbcode {

// The desktop's session bus, as far as the program meets it: Qt asks for it at start
// (its AT-SPI bridge looks there for the accessibility bus). Where the environment
// names none, libdbus finds none at $XDG_RUNTIME_DIR/bus either, and a display is set,
// libdbus starts one through dbus-launch (X11 autolaunch): a daemon that outlives the
// program and a file under ~/.dbus. The program writes nothing and leaves nothing
// behind, so there it does without a bus.
namespace SessionBus {

// Before the application object is made: where there is no session bus, names one
// that libdbus refuses at once, in this process's environment only.
void NoAutolaunch();

} // namespace SessionBus

} // namespace gbcode
