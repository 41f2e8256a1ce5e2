#pragma once

#include "cli/Error.h"
#include "cli/Messages.h"

#include <cstdio>
#include <string>
#include <vector>

namespace gbcode::convert {

// A run of gbcode-convert on the arguments after the program name, its report written
// to out, what it names beside the report (each byte sequence or character replaced or
// escaped) through messages. Throws cli::Error for bad usage, before anything is read.
cli::ExitStatus Run(const std::vector<std::string>& arguments, std::FILE* out,
                    const cli::Messages& messages);

} // namespace gbcode::convert
