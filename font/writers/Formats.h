#pragma once

#include "cli/Output.h"
#include "font/glyphs/Bitmap.h"
#include "font/glyphs/GlyphSource.h"
#include "font/glyphs/Layout.h"

#include <cstddef>
#include <memory>
#include <string>

// The output formats: glyph by glyph, as they are made.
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
    // A C file of an LVGL font of the glyphs, each cropped to its ink: LvglWriter's.
    kLvgl,
};

// What every glyph written shares.
struct Glyphs {
    int width;
    int height;
    int ascent; // rows above the baseline
    Layout layout;
    std::string name; // the prefix of the C names
    // Every position of the areas from firstArea to 87, an empty one written with no
    // character (--all in the formats that keep positions).
    bool positions = false;
    int firstArea = 1;
    // The image's table from code points to internal codes.
    bool unicodeTable = false;
    // The printable ASCII characters' glyphs, half as wide, follow the others (--ascii).
    bool ascii = false;
};

// The LVGL format's glyphs go in the order of their code points, which its map of them
// needs; the others' in that of their internal codes.
bool InCodePointOrder(Format format);

// The formats whose --all keeps every position, an empty glyph where there is no
// character: the HZK file, the image whose codes give the glyphs, the sheet an area a row.
bool KeepsPositions(Format format);

// The writer of each format but kLvgl.
class GlyphWriter {
public:
    static std::unique_ptr<GlyphWriter> For(Format format, const Glyphs& glyphs, cli::Output& out);
    // The C format as a pair: the data to source, which includes header, written to
    // header and named headerName.
    static std::unique_ptr<GlyphWriter> CPair(const Glyphs& glyphs, cli::Output& source,
                                              cli::Output& header, std::string headerName);
    virtual ~GlyphWriter() = default;

    // Before the first glyph: how many there will be, the ASCII ones not counted.
    virtual void Begin(std::size_t count) = 0;
    // A character's glyph; with no character, the empty glyph of a position GB2312 or
    // the source leaves empty (bin only). The ASCII characters' come last, in order.
    virtual void Write(const Character* character, const Bitmap& bitmap) = 0;
    virtual void End() = 0;
};

} // namespace gbcode::font
