// gbcode-font: dot-matrix glyphs of GB2312 characters for small displays, in the
// layouts their controllers take, from a font FreeType reads or from an HZK file.
#include "cli/Localisation.h"
#include "cli/Messages.h"
#include "cli/Program.h"
#include "font/Run.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    gbcode::cli::SetUpLocale();
    const gbcode::cli::Messages messages("gbcode-font");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return gbcode::cli::RunProgram(
        messages, [&] { return gbcode::font::Run(arguments, stdin, stdout, messages); });
}
