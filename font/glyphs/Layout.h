#pragma once

#include "font/glyphs/Bitmap.h"

#include <cstddef>
#include <span>

// The layouts of glyph bytes that displays take (the 取模 settings), and the packing of
// a bitmap into them. HZK files are the defaults: rows, a bit a dot, the first dot of a
// byte in its highest bit, lit dots 1. With more bits a dot (an anti-aliased glyph's
// levels of ink), a byte holds 8 / bits dots, each its level as a number of bits bits;
// what holds eight dots a byte at one bit holds 8 / bits.
namespace gbcode::font {

enum class Scan {
    // Each row left to right, eight dots a byte, each row padded to whole bytes.
    kRows,
    // Each column top to bottom, eight dots a byte, each column padded to whole bytes.
    kColumns,
    // Pages of eight rows, top to bottom; in each, one byte of eight vertical dots a
    // column, left to right (SSD1306, ST7565). The last page is padded. With more bits
    // a dot, a page is 8 / bits rows.
    kPages,
};

// Where the first dot of a byte (the leftmost in a row, the topmost in a column or page)
// goes: in its highest bits or its lowest.
enum class BitOrder { kMsb, kLsb };

struct Layout {
    Scan scan = Scan::kRows;
    BitOrder bitOrder = BitOrder::kMsb;
    // Lit dots 0 and the others 1 (each level l the full level less l); the padding bits
    // stay 0.
    bool invert = false;
    // 1, 2, 4 or 8.
    int bits = 1;

    friend bool operator==(const Layout&, const Layout&) = default;
};

// The bit a dot is written as in every format: 1 when it is lit, unless inverted.
inline bool BitOf(bool dot, const Layout& layout) {
    return dot != layout.invert;
}

// The level a dot of that level is written as in every format: inverted or not.
inline int LevelOf(int level, const Layout& layout) {
    return layout.invert ? (1 << layout.bits) - 1 - level : level;
}

// The bytes of one glyph of width x height dots in a layout.
std::size_t GlyphBytes(int width, int height, const Layout& layout);

// Writes the bitmap's GlyphBytes bytes into out, which holds that many; the bitmap has
// the layout's bits a dot.
void Pack(const Bitmap& bitmap, const Layout& layout, std::span<unsigned char> out);

// The bitmap of width x height dots that Pack made bytes into; padding bits are not read.
Bitmap Unpack(std::span<const unsigned char> bytes, int width, int height, const Layout& layout);

} // namespace gbcode::font
