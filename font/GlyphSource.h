#pragma once

#include "font/Bitmap.h"

#include <cstdint>
#include <memory>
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

// A glyph as a proportional font draws it: the box of its ink alone, placed from the
// pen's origin on the baseline, and the pen's advance.
struct DrawnGlyph {
    Bitmap ink;    // 0 x 0 for a glyph of no ink
    int left;      // from the origin right to the box's left edge
    int bottom;    // from the baseline up to the box's bottom edge (below it, negative)
    int advance16; // in 16ths of a dot

    friend bool operator==(const DrawnGlyph&, const DrawnGlyph&) = default;
};

// The box of a bitmap's ink, the bitmap's top left dot left dots right of the origin
// and top dots above the baseline: its levels, and its place.
DrawnGlyph InkOf(const Bitmap& bitmap, int left, int top, int advance16);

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
    // The glyph of a character the source has, drawn: by default its glyph's ink, the
    // glyph's left edge at the origin, advancing by its width.
    virtual DrawnGlyph Drawn(const Character& character);
    // The same source opened again, for another thread to read at the same time; nullptr
    // when it cannot be.
    virtual std::unique_ptr<GlyphSource> Another() const { return nullptr; }
};

} // namespace gbcode::font
