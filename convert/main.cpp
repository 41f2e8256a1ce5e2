// gbcode-convert: files and folders of source text converted in place between UTF-8 and
// the GB sets, each file whole or not at all. The conversion core alone.
#include "cli/Localisation.h"
#include "cli/Messages.h"
#include "cli/Program.h"
#include "convert/Run.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    gbcode::cli::SetUpLocale();
    const gbcode::cli::Messages messages("gbcode-convert");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return gbcode::cli::RunProgram(
        messages, [&] { return gbcode::convert::Run(arguments, stdout, messages); });
}
