#pragma once

namespace gbcode {

// Assistive technology reads the program's window as a frame named by its title, as it
// reads any application's main window. Qt gives a plain top-level QWidget the client
// role, which its AT-SPI bridge reports as a filler; only its own window classes
// (QMainWindow, QDialog) are told apart. Installed once, before the first window is
// built, so that no interface of the client role is cached for it.
class FrameAccessible {
public:
    static void Install();
};

} // namespace gbcode
