#pragma once

#include <QStringView>

class QKeyEvent;

namespace gbcode {

// What counts as typing, for the drop-down boxes' completion and the list's search.
namespace Typing {

// A text the user typed: printable characters only (a character beyond the BMP as its
// two surrogates). Enter, Tab, Backspace and other control characters are keys.
bool IsTyped(QStringView text);

// Ctrl, Alt or Meta (on Linux the Super key) held: the key is a command, not typing,
// whatever text it carries.
bool HasCommandModifier(const QKeyEvent& key);

} // namespace Typing

} // namespace gbcode
