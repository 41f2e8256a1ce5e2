// gbcode-lookup: the area-position code, exchange code, internal code and code point
// of each character of a text, or of each code given, for scripts. The conversion
// core alone.
#include "cli/Localisation.h"
#include "cli/Messages.h"
#include "cli/Program.h"
#include "lookup/Run.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    gbcode::cli::SetUpLocale();
    const gbcode::cli::Messages messages("gbcode-lookup");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return gbcode::cli::RunProgram(
        messages, [&] { return gbcode::lookup::Run(arguments, stdin, stdout, messages); });
}
