#pragma once

#include "font/glyphs/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace gbcode::font {

// A character and its internal code: the pair of bytes of a GB2312, GBK or GB 18030
// character, or 0 for one whose GB 18030 code is four bytes (its code point gives them);
// or a printable ASCII character, its byte the pair.
struct Character {
    char32_t codePoint;
    std::uint16_t pair;
};

// The printable ASCII characters, whose glyphs are half as wide as the ideographs'.
inline constexpr char32_t kFirstAscii = 0x20;
inline constexpr char32_t kLastAscii = 0x7E;
inline constexpr std::size_t kAsciiCount = kLastAscii - kFirstAscii + 1;

inline bool IsAscii(const Character& character) {
    return character.codePoint >= kFirstAscii && character.codePoint <= kLastAscii;
}

// The ink of a glyph that falls outside its cell and is lost: how far it reaches beyond
// each edge, in rows above and below, in columns left and right.
struct Clip {
    int above = 0;
    int below = 0;
    int left = 0;
    int right = 0;

    // Takes in a lit dot at x, y of a cell of width x height dots.
    void Add(int x, int y, int width, int height) {
        above = std::max(above, -y);
        below = std::max(below, y - height + 1);
        left = std::max(left, -x);
        right = std::max(right, x - width + 1);
    }
    bool Any() const { return above > 0 || below > 0 || left > 0 || right > 0; }
    friend bool operator==(const Clip&, const Clip&) = default;
};

// A glyph in its cell, and what of its ink the cell cut off.
struct PlacedGlyph {
    Bitmap bitmap;
    Clip lost;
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
    virtual PlacedGlyph Glyph(const Character& character) = 0;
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
