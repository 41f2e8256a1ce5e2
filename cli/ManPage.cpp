#include "cli/ManPage.h"

#include "cli/Localisation.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace gbcode::cli {

namespace {

constexpr std::string_view kOptionsLine = ".\\\" OPTIONS\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "make-man-page: %s\n", message.c_str());
    return 1;
}

} // namespace

int MakeManPage(int argc, char** argv, std::string (*optionsManual)()) {
    if (argc != 4) {
        return Fail("usage: LANGUAGE SOURCE OUTPUT");
    }
    const std::string language = argv[1];
    // The messages of the catalogue named, whatever the build machine's locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    if (language == "en") {
        unsetenv("LANGUAGE");
    } else {
        setenv("LANGUAGE", language.c_str(), 1);
    }
    SetUpLocale();
    std::ifstream source(argv[2], std::ios::binary);
    std::stringstream page;
    page << source.rdbuf();
    if (!source) {
        return Fail(std::string(argv[2]) + ": cannot be read");
    }
    std::string text = page.str();
    const std::size_t at = text.find(kOptionsLine);
    if (at == std::string::npos || text.find(kOptionsLine, at + 1) != std::string::npos) {
        return Fail(std::string(argv[2]) + ": expected one line " + std::string(kOptionsLine));
    }
    text.replace(at, kOptionsLine.size(), optionsManual());
    std::ofstream output(argv[3], std::ios::binary);
    output << text;
    output.close();
    return output ? 0 : Fail(std::string(argv[3]) + ": cannot be written");
}

} // namespace gbcode::cli
