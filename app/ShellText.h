#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace gbcode {

// The application title, worked out from the program's own file name: the name without
// its directory, cut at its first "." (MY.TOOL.EXE gives My), every character after the
// first in lower case (CONVERT.EXE gives Convert). It captions the error boxes and names
// the application.
QString ApplicationTitle(const QString& programFile);

// The text of the box that shows an error: its message, with "." added when the message
// is not empty and its last character's code is above that of "." (0x2E). For a
// two-byte CP936 character the first byte decides, so it always gets the "."; a message
// that ends in ".", "!" or ")" gets nothing.
std::string ErrorBoxText(std::string_view message);

// The about message: caption and four lines in CP936, each pair of lines parted by the
// two bytes 0x0A 0x0D, with no line end after the last.
QString AboutCaption();
std::string AboutText();

} // namespace gbcode
