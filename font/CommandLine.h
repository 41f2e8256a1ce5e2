#pragma once

#include "cli/Help.h"
#include "cli/Options.h"
#include "core/Charset.h"
#include "font/characters/Characters.h"
#include "font/glyphs/Layout.h"
#include "font/sources/FreeTypeFont.h"
#include "font/writers/GlyphWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace gbcode::font {

// The headers --reader writes.
enum class Reader { kNone, kGbfont, kLvgl };

struct Options {
    cli::Request request = cli::Request::kRun;
    // One of the two sources: a font, or a file in GB2312 order.
    std::string fontPath;
    std::string hzkPath;
    int width = 16;
    int height = 16;
    int firstArea = 1;
    // Whether --size and --first-area were given: an HZK file's size tells what was not.
    bool sized = false;
    bool firstAreaGiven = false;
    // How the --hzk file's glyphs are scanned, and the --asc file's; not inverted.
    Layout hzkLayout;
    // The printable ASCII characters too, in cells half as wide; with --hzk, from the
    // file of ASCII glyphs ascPath.
    bool ascii = false;
    std::string ascPath;
    // The layout's bits a dot are those the glyphs are rendered with.
    Layout layout;
    // The face of a collection and the hinting of its outlines.
    std::string face;
    std::optional<Hinting> hinting;
    Format format = Format::kC;
    std::string name = "gbfont";
    // LVGL's compressed glyphs, in the lvgl formats.
    bool compress = false;
    // --split: u8g2 fonts of at most so many bytes each; 0, one font.
    std::size_t split = 0;
    // --list-faces: the faces of the font, instead of glyphs.
    bool listFaces = false;
    // Every position of the areas from firstArea to 87, instead of a text's characters.
    bool all = false;
    // The image's table from code points to internal codes.
    bool unicodeIndex = false;
    // A reader's header instead of glyphs: gbfont.h, or gbfont_lvgl.h.
    Reader reader = Reader::kNone;
    // The TEXT arguments; with no --chars-from and no --set either, standard input.
    std::vector<std::string> texts;
    CharacterFiles files;
    // The areas of each --set, first and last.
    std::vector<std::pair<int, int>> sets;
    // --set=gbk as typed, for messages: every character of GBK; empty: none.
    std::string gbkSetArgument;
    // The characters glyphs are made for, and the codes they are found by; --charset
    // as typed.
    Charset charset = Charset::kGb2312;
    std::string charsetArgument;
    // -o FILE, and the argument as typed for messages; empty: standard output.
    std::string outputPath;
    std::string outputArgument;
};

// The options of the arguments after the program name, every one checked before
// anything is read or written; throws cli::Error for the first bad one.
Options ParseCommandLine(const std::vector<std::string>& arguments);

// --help: the usage and every option, translated.
std::string HelpText();

// The parts of the man page made from the option table, translated.
cli::ManPageParts ManPage();

} // namespace gbcode::font
