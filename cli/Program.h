#pragma once

#include "cli/Error.h"
#include "cli/Messages.h"
#include "cli/Options.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace gbcode::cli {

// The one path from a program's errors to its exit status: runs the body and returns
// its status, or, when it throws, writes the error's message through messages and
// returns the error's status; any other exception is an internal error (status 3).
// Standard output is flushed and checked once, at the end, as coreutils' close_stdout
// does: a write that failed late (a full disk) is an error too. The locale is set up
// (SetUpLocale) before.
int RunProgram(const Messages& messages, const std::function<ExitStatus()>& body);

// Answers --help and --version alike in every program: writes the help text, or the
// program's name and version, to out and returns true; false for a run asked for its work.
bool AnswerRequest(Request request, std::string_view program,
                   const std::function<std::string()>& helpText, std::FILE* out);

} // namespace gbcode::cli
