#pragma once

#include "font/Bitmap.h"

#include <cstdint>
#include <stdexcept>

namespace gbcode::font {

// A GB2312 character and its pair of bytes.
struct Character {
    char32_t codePoint;
    std::uint16_t pair;
};

// A glyph the source has but cannot give, such as a damaged one: its character is
// named as one the source lacks.
class GlyphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where glyphs come from: a font, or a file of glyphs in GB2312 order. Every glyph is
// of the size the source was opened at.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    // Whether the source has a glyph for the character.
    virtual bool Has(const Character& character) const = 0;
    // The glyph of a character the source has; throws GlyphError when it cannot be read.
    virtual Bitmap Glyph(const Character& character) = 0;
    // The rows from the top of a glyph down to the baseline, for fonts made of the glyphs.
    virtual int Ascent() const = 0;
};

} // namespace gbcode::font
