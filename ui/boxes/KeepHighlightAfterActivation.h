#pragma once

class QComboBox;

// Keeps a drop-down box's highlighted part when its list opens right after the window
// is activated. On activation Qt 6.4's line edit leaves itself a call for the next turn
// of the event loop that drops its highlighted part unless it has the focus then; a key
// that opens the list before that turn (F4 at once, or queued behind the activation)
// has moved the focus to the list, and the highlight is lost. Once the box has the
// focus back, that call is run at once, while the focus is still the box's.
namespace gbcode::KeepHighlightAfterActivation {

void Install(QComboBox& box);

} // namespace gbcode::KeepHighlightAfterActivation
