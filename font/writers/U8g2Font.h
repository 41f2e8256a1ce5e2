#pragma once

#include "font/glyphs/GlyphSource.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace gbcode::font {

// A glyph of a u8g2 font: its code point and the box of its ink as u8g2 draws it, from
// the pen's origin on the baseline, advancing by its advance rounded to a whole dot. Any
// level of ink is a dot on.
struct U8g2Glyph {
    char32_t codePoint;
    DrawnGlyph drawn;
};

// One font in u8g2's format: its bytes, and its glyphs' first and last code points.
struct U8g2Font {
    std::vector<unsigned char> bytes;
    char32_t first = 0;
    char32_t last = 0;
    std::size_t glyphs = 0;
};

// Why a glyph is left out of a u8g2 font.
enum class U8g2Refusal {
    kBeyondBmp, // u8g2 looks glyphs up by 16 bits
    kTooLarge,  // its box, offsets or advance beyond the fields, or its record over 254 bytes
};

struct U8g2Refused {
    char32_t codePoint;
    U8g2Refusal why;
};

struct U8g2Fonts {
    std::vector<U8g2Font> fonts; // one, or with a limit as many as it takes
    std::vector<U8g2Refused> refused;
};

// A limit on a font's bytes below what a font of one of the glyphs takes.
class U8g2LimitTooSmall : public std::length_error {
public:
    explicit U8g2LimitTooSmall(std::size_t least)
        : std::length_error("a u8g2 font's limit too small"), least_(least) {}

    // The bytes of the font of that glyph alone.
    std::size_t Least() const { return least_; }

private:
    std::size_t least_;
};

// u8g2's fonts of the glyphs, in any order: records in the order of their code points,
// those below U+0100 in a part of their own first, then a jump table into the others,
// each glyph's dots run-length coded with the bit widths that make the font smallest.
// With most above 0, as many fonts as it takes for none to be longer than most bytes,
// each over a range of code points; throws U8g2LimitTooSmall when a glyph alone would be.
U8g2Fonts MakeU8g2Fonts(std::vector<U8g2Glyph> glyphs, std::size_t most = 0);

} // namespace gbcode::font
