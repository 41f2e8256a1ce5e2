#pragma once

class QWidget;

// A key pressed with a command key held (Typing::HasCommandModifier) types nothing, in
// a field as in a list: Alt or Super with a letter or digit is a command. Qt's own
// controls refuse the text of Ctrl's keys only: they would take Alt's and Super's as
// typed, a drop-down box's line edit past the completion, a list into its own search.
namespace gbcode::CommandKeys {

void Install(QWidget& control);

} // namespace gbcode::CommandKeys
