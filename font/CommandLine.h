#pragma once

#include "cli/Options.h"
#include "font/Formats.h"
#include "font/Layout.h"

#include <string>
#include <vector>

namespace gbcode::font {

struct Options {
    cli::Request request = cli::Request::kRun;
    // One of the two sources: a font, or a file in GB2312 order.
    std::string fontPath;
    std::string hzkPath;
    int width = 16;
    int height = 16;
    int firstArea = 1;
    Layout layout;
    Format format = Format::kC;
    std::string name = "gbfont";
    // Every position of the areas from firstArea to 87, instead of a text's characters.
    bool all = false;
    // The image's table from code points to internal codes.
    bool unicodeIndex = false;
    // gbfont.h instead of glyphs.
    bool reader = false;
    // The TEXT arguments; none: standard input.
    std::vector<std::string> texts;
};

// The options of the arguments after the program name, every one checked before
// anything is read or written; throws cli::Error for the first bad one.
Options ParseCommandLine(const std::vector<std::string>& arguments);

// --help: the usage and every option, translated.
std::string HelpText();

// The OPTIONS section of the man page, translated.
std::string OptionsManual();

} // namespace gbcode::font
