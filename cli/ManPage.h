#pragma once

#include <string>

namespace gbcode::cli {

// The build's maker of a program's man page: its hand-written source, with the line
// `.\" OPTIONS` replaced by the OPTIONS section made from the program's option table,
// in the page's language. Called as MAKER LANGUAGE SOURCE OUTPUT, LANGUAGE being "en"
// or a catalogue's ("zh_CN"); the catalogues are those of the build tree beside it.
// Returns the exit status.
int MakeManPage(int argc, char** argv, std::string (*optionsManual)());

} // namespace gbcode::cli
