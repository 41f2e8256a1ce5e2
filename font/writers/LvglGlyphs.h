#pragma once

#include "font/glyphs/Bitmap.h"
#include "font/glyphs/GlyphSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What LVGL's two font files, the C file and the binary font, share: the glyph
// descriptions and bitmaps of its plain text font format (lv_font_fmt_txt) and the maps
// of code points to glyphs.
namespace gbcode::font {

// Bits written one after the other, the first in a byte's highest bit.
class BitStream {
public:
    void Put(unsigned value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (size_ % 8 == 0) {
                bytes_.push_back(0);
            }
            bytes_.back() |= static_cast<unsigned char>((value >> i & 1) << (7 - size_ % 8));
            ++size_;
        }
    }
    void Put(const BitStream& bits);
    std::size_t Size() const { return size_; }
    // Padded with 0s to a whole byte.
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
    std::size_t size_ = 0;
};

// A glyph's dots as LVGL's glyph bitmaps hold them: row after row, rows unpadded, each
// dot in bits bits; compressed, the rows after the first each XORed with the one above,
// then runs of a level shortened (bitmap_format 1).
BitStream LvglDots(const Bitmap& ink, bool compressed);

// Whether LVGL decompresses glyphs of bits a dot: every version does 2 and 4; 8.3 does 1
// and 8 too, but no 9.x does.
bool LvglDecompresses(int bits);

// A glyph's description, as lv_font_fmt_txt_glyph_dsc_t holds it.
struct LvglGlyph {
    char32_t codePoint;
    std::size_t bitmapIndex;
    int advance16;
    int width;
    int height;
    int left;
    int bottom;
};

// Whether LVGL needs LV_FONT_FMT_TXT_LARGE for the glyphs: without it a description holds
// the bitmap's index in 20 bits (past 1 MB of bitmaps it wraps), the advance in 12, the
// box in 8 and the offsets in signed 8.
bool NeedsLargeFormat(const std::vector<LvglGlyph>& glyphs, std::size_t bitmapBytes);
// What the user is told of a font that needs it, translated.
std::string LvglLargeNotice();

// The glyphs of a map of code points: glyphs[first] to glyphs[first + count - 1].
struct LvglMap {
    std::size_t first;
    std::size_t count;
};

// Maps of the glyphs' code points, in order, each a sparse list (LVGL's
// LV_FONT_FMT_TXT_CMAP_SPARSE_TINY) of at most 65,535 code points from its first: the
// list's offsets are 16 bits. No dense maps (format 0): LVGL before 9.3 draws a character
// missing inside one as the map's first, and its binary loaders before 9.5 lose the
// glyph offsets of one of 256 code points.
std::vector<LvglMap> LvglMaps(const std::vector<LvglGlyph>& glyphs);

} // namespace gbcode::font
