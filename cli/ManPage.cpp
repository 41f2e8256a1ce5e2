#include "cli/ManPage.h"

#include "cli/ChineseText.h"
#include "cli/Localisation.h"
#include "cli/TextLines.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace gbcode::cli {

namespace {

// The arguments of a request line, as troff splits them: at blanks, but not inside
// double quotes.
std::vector<std::string> Arguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::string argument;
    bool quoted = false;
    bool any = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) {
                arguments.push_back(argument);
            }
            argument.clear();
            any = false;
        } else {
            argument += c;
            any = true;
        }
    }
    if (any) {
        arguments.push_back(argument);
    }
    return arguments;
}

// A font request (.B, .I, .BR, .RB, ...) as the text it sets, its fonts inline, so
// that it joins the Chinese text beside it; any other line as it is.
std::string InlineFonts(std::string_view line) {
    static constexpr std::string_view kFonts[] = {".B ",  ".I ",  ".BR ", ".RB ",
                                                  ".IR ", ".RI ", ".BI ", ".IB "};
    for (const std::string_view request : kFonts) {
        if (line.starts_with(request)) {
            const std::string_view fonts = request.substr(1, request.size() - 2);
            const std::vector<std::string> arguments = Arguments(line.substr(request.size()));
            std::string text;
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                // A single font sets its arguments as one text, blanks between them.
                text += fonts.size() == 1 && i > 0
                            ? " "
                            : "\\f" + std::string(1, fonts[i % fonts.size()]);
                text += arguments[i];
            }
            return text.empty() ? std::string(line) : text + "\\fR";
        }
    }
    return std::string(line);
}

// A line's text without the font changes at its ends ("\\fB", "\\fR").
std::string_view WithoutFontsAtEnds(std::string_view line) {
    while (line.size() >= 3 && line.starts_with("\\f")) {
        line.remove_prefix(3);
    }
    while (line.size() >= 3 && line.substr(line.size() - 3, 2) == "\\f") {
        line.remove_suffix(3);
    }
    return line;
}

// Chinese puts no blank between two of its characters, where troff makes a source
// line's end one: such lines are joined. And Chinese may break between any two, which
// troff (before groff 1.23) does not know: a break point (\:) goes between each two,
// but none after an opening bracket or before the punctuation that closes a phrase.
// A tagged paragraph's tag and lines without filling are left as they are.
std::string WithChineseBreaks(std::string_view page) {
    std::string joined;
    bool noFill = false;
    bool lastIsText = false;
    std::string_view last;
    std::vector<std::string> inlined;
    for (const std::string_view line : Lines(page)) {
        inlined.push_back(InlineFonts(line));
    }
    for (const std::string_view line : inlined) {
        const bool request = line.starts_with('.') || line.starts_with('\'');
        if (request && (line.starts_with(".nf") || line.starts_with(".EX"))) {
            noFill = true;
        } else if (request && (line.starts_with(".fi") || line.starts_with(".EE"))) {
            noFill = false;
        }
        const bool text = !request && !line.empty() && !noFill;
        const std::string_view shown = WithoutFontsAtEnds(line);
        const std::string_view lastShown = WithoutFontsAtEnds(last);
        if (text && lastIsText && !shown.empty() && !lastShown.empty() &&
            IsChinese(LastCharacter(lastShown)) && IsChinese(FirstCharacter(shown))) {
            joined.pop_back();
        }
        joined.append(line);
        joined += '\n';
        lastIsText = text && last != ".TP";
        last = line;
    }
    const std::u32string_view noBreakAfter = U"（《“‘";
    const std::u32string_view noBreakBefore = U"，。、；：？！）》”’";
    std::string text;
    char32_t previous = 0;
    for (std::size_t at = 0; at < joined.size();) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(std::string_view(joined).substr(at));
        const auto length = static_cast<std::size_t>(decoded.length > 0 ? decoded.length : 1);
        const char32_t c = decoded.length > 0 ? decoded.codePoint : 0;
        if (IsChinese(previous) && IsChinese(c) &&
            noBreakAfter.find(previous) == std::u32string_view::npos &&
            noBreakBefore.find(c) == std::u32string_view::npos) {
            text += "\\:";
        }
        text.append(joined, at, length);
        previous = c;
        at += length;
    }
    return text;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "make-man-page: %s\n", message.c_str());
    return 1;
}

} // namespace

int MakeManPage(int argc, char** argv, ManPageParts (*parts)()) {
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
    const ManPageParts made = parts();
    for (const auto& [line, part] : {std::pair{".\\\" SYNOPSIS\n", &made.synopsis},
                                     {".\\\" OPTIONS\n", &made.options},
                                     {".\\\" EXIT STATUS\n", &made.exitStatus}}) {
        const std::string_view marker = line;
        const std::size_t at = text.find(marker);
        if (at == std::string::npos || text.find(marker, at + 1) != std::string::npos) {
            return Fail(std::string(argv[2]) + ": expected one line " + std::string(marker));
        }
        text.replace(at, marker.size(), *part);
    }
    if (language != "en") {
        text = WithChineseBreaks(text);
    }
    std::ofstream output(argv[3], std::ios::binary);
    output << text;
    output.close();
    return output ? 0 : Fail(std::string(argv[3]) + ": cannot be written");
}

} // namespace gbcode::cli
