#pragma once

#include "cli/Output.h"
#include "core/Charset.h"
#include "font/glyphs/Bitmap.h"
#include "font/glyphs/GlyphSource.h"
#include "font/glyphs/Layout.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// The output formats, every one behind the one interface GlyphWriter. The run hands
// each format its glyphs the same way; what differs between formats is said by the
// format's entry in the table of writers (Writers.cpp): whether its glyphs are in cells
// or drawn, in which order they come, whether --all keeps the empty positions, and the
// files it writes beside -o FILE.
//
// A new format is a file of its own in font/writers/ holding its GlyphWriter and the
// function that makes it, that function's entry in the table, and the format's value
// of Format with its word in --format (CommandLine.cpp).
namespace gbcode::font {

enum class Format {
    // A C array of the glyphs and a sorted array of their internal codes.
    kC,
    // The glyphs' bytes alone, as in an HZK file.
    kBin,
    // Each glyph drawn with █ and · under a line of its codes.
    kText,
    // A BDF font of the glyphs, encoded by their code points.
    kBdf,
    // A flash image: a header, a sorted index of the internal codes, the glyphs and a
    // Unicode table, as font/reader/gbfont.h reads it.
    kImage,
    // A PNG sheet of the glyphs in a grid, each labelled with its codes.
    kPng,
    // A C file of an LVGL font of the glyphs, each cropped to its ink.
    kLvgl,
    // LVGL's binary font of the same glyphs.
    kLvglBin,
    // A C file of a u8g2 font of the glyphs, each cropped to its ink.
    kU8g2,
    // The same font's bytes alone, for u8g2 to load at run time.
    kU8g2Bin,
};

// What every glyph written shares.
struct Glyphs {
    int width;
    int height;
    int ascent; // rows above the baseline
    Layout layout;
    // The prefix of the C names (and the lv_font_t's name): every name the output makes
    // of it is longer, each in its own way, so that none can be it or another.
    std::string name;
    // Every position of the areas from firstArea to 87, an empty one written with no
    // character (--all in the formats that keep positions).
    bool positions = false;
    int firstArea = 1;
    // The image's table from code points to internal codes.
    bool unicodeTable = false;
    // The printable ASCII characters' glyphs, half as wide, follow the others (--ascii).
    bool ascii = false;
    // The glyphs are those of the file of ASCII glyphs beside the others' (--ascii with
    // a format that has one), half as wide.
    bool asciiFile = false;
    // LVGL's compressed glyph bitmaps, in the LVGL formats (--compress).
    bool compress = false;
    // --split: fonts of at most so many bytes each; 0, one font.
    std::size_t most = 0;
    // Says what a writer leaves out that the format cannot hold, for the run to name.
    std::function<void(const std::string&)> leftOut = {};
    // The character set whose characters and codes the glyphs are, named in the heads.
    Charset charset = Charset::kGb2312;
};

// A glyph as its writer receives it.
struct WrittenGlyph {
    WrittenGlyph(const Character* character, const Bitmap& bitmap, int left = 0, int bottom = 0,
                 int advance16 = 0)
        : character(character), bitmap(bitmap), left(left), bottom(bottom), advance16(advance16) {}

    // nullptr for a position of GB2312 or of the source with no glyph, which the formats
    // that keep positions write empty.
    const Character* character;
    // In cells, the glyph in its cell (an ASCII one half as wide); drawn, the box of its
    // ink alone, 0 x 0 for a glyph of no ink.
    const Bitmap& bitmap;
    // Drawn alone: the box's left edge right of the pen's origin, its bottom edge above
    // the baseline (below it, negative), and the pen's advance in 16ths of a dot.
    int left;
    int bottom;
    int advance16;
};

// Where a writer writes: out, and the file beside it when its format has one and -o
// FILE names it (FormatWriter::beside), named besideName in what out says.
struct Outputs {
    Outputs(cli::Output& out, cli::Output* beside = nullptr, std::string besideName = {})
        : out(out), beside(beside), besideName(std::move(besideName)) {}

    cli::Output& out;
    cli::Output* beside;
    std::string besideName;
};

// The writer of one format, glyph by glyph, as they are made.
class GlyphWriter {
public:
    virtual ~GlyphWriter() = default;

    // Before the first glyph: how many there will be, the ASCII ones not counted.
    virtual void Begin(std::size_t count) = 0;
    // Each glyph, in the order of the internal codes or of the code points
    // (FormatWriter::codePointOrder). With --ascii, the printable ASCII characters'
    // glyphs too, in order: after the others, or before them in code point order.
    virtual void Write(const WrittenGlyph& glyph) = 0;
    virtual void End() = 0;
    // After End: what the user must know of what was written to use it right, or "".
    virtual std::string Notice() const { return {}; }
};

// A format's entry in the table of writers.
struct FormatWriter {
    Format format;
    // Whether its glyphs are drawn as a proportional font draws them, each the box of its
    // ink placed from the pen's origin, rather than in cells.
    bool drawn = false;
    // Whether they come in the order of their code points, which a map of them needs,
    // rather than in that of their internal codes.
    bool codePointOrder = false;
    // Whether --all keeps every position, an empty glyph where there is no character.
    bool keepsPositions = false;
    // Whether it finds glyphs by internal codes of two bytes, so that it holds none of GB
    // 18030's four-byte codes.
    bool twoByteCodes = false;
    // The file beside -o output that the writer writes too, or an empty path for none;
    // nullptr for a format that has none.
    std::filesystem::path (*beside)(const std::filesystem::path& output) = nullptr;
    // With --ascii, the file of the ASCII glyphs beside -o output, written by a writer of
    // the format of their own; nullptr for a format whose ASCII glyphs follow the others.
    std::filesystem::path (*asciiBeside)(const std::filesystem::path& output, int height) = nullptr;
    std::unique_ptr<GlyphWriter> (*make)(const Glyphs& glyphs, const Outputs& outputs) = nullptr;
};

// The entry of a format.
const FormatWriter& WriterOf(Format format);

} // namespace gbcode::font
