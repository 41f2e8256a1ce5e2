#pragma once

#include "cli/Output.h"
#include "font/glyphs/GlyphSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gbcode::font {

// What an LVGL font of the glyphs shares.
struct LvglFont {
    int height;       // the line's, the cell's
    int ascent;       // rows above the baseline
    int bits;         // 1, 2, 4 or 8 a dot
    std::string name; // the lv_font_t's
};

// A C file of LVGL's plain text font format (lv_font_fmt_txt), for LVGL 8 and 9 alike,
// as lv_font_conv makes them: each glyph's dots, the box of its ink, a row after row
// of bits a dot, the first dot in the highest bits, with no compression; a glyph
// description of each (its place in the bitmaps, advance, box and offsets); a sparse
// map of code points to glyphs; no kerning. Glyphs are written in the order of their
// code points, which the map needs.
class LvglWriter {
public:
    LvglWriter(const LvglFont& font, cli::Output& out) : font_(font), out_(out) {}

    void Begin();
    void Write(const Character& character, const DrawnGlyph& glyph);
    void End();

private:
    struct Description {
        char32_t codePoint;
        std::size_t bitmapIndex;
        int advance16;
        int width;
        int height;
        int left;
        int bottom;
    };

    LvglFont font_;
    cli::Output& out_;
    std::vector<Description> descriptions_;
    std::size_t bitmapBytes_ = 0;
    std::vector<unsigned char> bytes_; // one glyph's
};

} // namespace gbcode::font
