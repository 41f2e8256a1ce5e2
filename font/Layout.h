#pragma once

#include "font/Bitmap.h"

#include <cstddef>
#include <span>

// The layouts of glyph bytes that displays take (the 取模 settings), and the packing of
// a bitmap into them. HZK files are the defaults: rows, the first dot of a byte in its
// highest bit, lit dots 1.
namespace gbcode::font {

enum class Scan {
    // Each row left to right, eight dots a byte, each row padded to whole bytes.
    kRows,
    // Each column top to bottom, eight dots a byte, each column padded to whole bytes.
    kColumns,
    // Pages of eight rows, top to bottom; in each, one byte of eight vertical dots a
    // column, left to right (SSD1306, ST7565). The last page is padded.
    kPages,
};

// Where the first dot of a byte (the leftmost in a row, the topmost in a column or page) goes.
enum class BitOrder { kMsb, kLsb };

struct Layout {
    Scan scan = Scan::kRows;
    BitOrder bitOrder = BitOrder::kMsb;
    // Lit dots 0 and the others 1; the padding bits stay 0.
    bool invert = false;

    friend bool operator==(const Layout&, const Layout&) = default;
};

// The bit a dot is written as in every format: 1 when it is lit, unless inverted.
inline bool BitOf(bool dot, const Layout& layout) {
    return dot != layout.invert;
}

// The bytes of one glyph of width x height dots in a scan.
std::size_t GlyphBytes(int width, int height, Scan scan);

// Writes the bitmap's GlyphBytes bytes into out, which holds that many.
void Pack(const Bitmap& bitmap, const Layout& layout, std::span<unsigned char> out);

// The bitmap of width x height dots that Pack made bytes into; padding bits are not read.
Bitmap Unpack(std::span<const unsigned char> bytes, int width, int height, const Layout& layout);

} // namespace gbcode::font
