#pragma once

#include "cli/Error.h"
#include "cli/Messages.h"

#include <cstdio>
#include <string>
#include <vector>

namespace gbcode::font {

// A run of gbcode-font on the arguments after the program name, reading standard
// input from in and writing standard output to out. Throws cli::Error for bad input
// and failed reads and writes.
cli::ExitStatus Run(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out,
                    const cli::Messages& messages);

} // namespace gbcode::font
