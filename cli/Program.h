#pragma once

#include "cli/Error.h"
#include "cli/Messages.h"

#include <functional>

namespace gbcode::cli {

// The one path from a program's errors to its exit status: runs the body and returns
// its status, or, when it throws, writes the error's message through messages and
// returns the error's status. The locale is set up (SetUpLocale) before.
int RunProgram(const Messages& messages, const std::function<ExitStatus()>& body);

} // namespace gbcode::cli
