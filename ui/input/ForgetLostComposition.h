#pragma once

namespace gbcode {

// For when the input method has given up a composition (Escape), or the composition is
// lost with the focus: Qt 6.4's ibus plugin then stops showing the preedit but keeps its
// text, and commits it on the next focus change, into whatever has the focus then.
// Resetting the input method makes it forget.
void ForgetLostComposition();

} // namespace gbcode
