#pragma once

namespace gbcode {

// How assistive technology reads the window, where Qt's own reading falls short:
// - The window is a frame named by its title, as any application's main window. Qt
//   gives a plain top-level QWidget the client role, which its AT-SPI bridge reports as
//   a filler; only its own window classes (QMainWindow, QDialog) are told apart.
// - An editable drop-down box is named by its caption (FieldBoxAccessible).
// - A line edit's text interface answers every query at once (LineEditAccessible).
// Installed once, before the window is built, so that no other interface is cached for
// them.
class FormAccessibility {
public:
    static void Install();
};

} // namespace gbcode
