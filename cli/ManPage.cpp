#include "cli/ManPage.h"

#include "cli/Localisation.h"
#include "core/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace gbcode::cli {

namespace {

constexpr std::string_view kOptionsLine = ".\\\" OPTIONS\n";

// Chinese breaks a line between any two of its characters, with no blank there, and
// troff (before groff 1.23) does not know it: a break point (\:) goes between each two,
// but none after an opening bracket or before the punctuation that closes a phrase.
std::string WithChineseBreaks(std::string_view page) {
    const auto isChinese = [](char32_t c) { return c >= 0x2E80; };
    const std::u32string_view noBreakAfter = U"（《“‘";
    const std::u32string_view noBreakBefore = U"，。、；：？！）》”’";
    std::string text;
    char32_t last = 0;
    for (std::size_t at = 0; at < page.size();) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(page.substr(at));
        const auto length = static_cast<std::size_t>(decoded.length > 0 ? decoded.length : 1);
        const char32_t c = decoded.length > 0 ? decoded.codePoint : 0;
        if (isChinese(last) && isChinese(c) &&
            noBreakAfter.find(last) == std::u32string_view::npos &&
            noBreakBefore.find(c) == std::u32string_view::npos) {
            text += "\\:";
        }
        text.append(page.substr(at, length));
        last = c;
        at += length;
    }
    return text;
}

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
    if (language != "en") {
        text = WithChineseBreaks(text);
    }
    std::ofstream output(argv[3], std::ios::binary);
    output << text;
    output.close();
    return output ? 0 : Fail(std::string(argv[3]) + ": cannot be written");
}

} // namespace gbcode::cli
