#pragma once

#include "cli/Help.h"

namespace gbcode::cli {

// The build's maker of a program's man page: its hand-written source, with the lines
// `.\" SYNOPSIS`, `.\" OPTIONS` and `.\" EXIT STATUS` replaced by those sections made
// from the program's text and option table (ManPageOf), in the page's language. Called
// as MAKER LANGUAGE SOURCE OUTPUT, LANGUAGE being "en" or a catalogue's ("zh_CN"); the
// catalogues are those of the build tree beside it. Returns the exit status.
int MakeManPage(int argc, char** argv, ManPageParts (*parts)());

} // namespace gbcode::cli
