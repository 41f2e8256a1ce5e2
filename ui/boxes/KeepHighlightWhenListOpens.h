#pragma once

class QComboBox;

// Keeps a drop-down box's highlighted part, which typing into its list completes from,
// when the list opens. Opening the list moves the focus to it; where Qt 6.4 finds the
// list's window already active, the focus leaves the box for an ordinary reason, and the
// line edit (or the box, which hands the event on to it) drops its highlighted part. So
// that focus-out reaches them as the list's.
namespace gbcode::KeepHighlightWhenListOpens {

void Install(QComboBox& box);

} // namespace gbcode::KeepHighlightWhenListOpens
