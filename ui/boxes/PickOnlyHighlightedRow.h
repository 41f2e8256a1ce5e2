#pragma once

class QComboBox;

// Enter in a drop-down box's open list with no row highlighted (the box's text is no
// item) closes the list and picks nothing. Qt 6.4's list takes Enter before it is
// pressed, as a shortcut, and picks its current row even when that row is not
// highlighted: the first, which it makes current when it takes the focus with no row to
// show. Left to the key press, Enter with no current row leaves the list open.
namespace gbcode::PickOnlyHighlightedRow {

void Install(QComboBox& box);

} // namespace gbcode::PickOnlyHighlightedRow
