#pragma once

#include "font/GlyphSource.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace gbcode::font {

// HZK files end with area 87, the last that holds characters of GB2312.
inline constexpr int kLastHzkArea = 87;

// A file of glyphs in GB2312 order, as HZK16 is: 94 glyphs an area from firstArea on,
// each glyph its rows of dots, each row padded to whole bytes, the first dot of a byte
// in its highest bit. Glyphs are read one at a time as they are asked for.
class HzkFile : public GlyphSource {
public:
    // Checks the size of the file: a whole number of glyphs, at least one, at most as
    // many as areas firstArea-94 hold. Throws cli::Error naming the file (name) otherwise.
    HzkFile(std::istream& in, const std::string& name, int width, int height, int firstArea);

    bool Has(const Character& character) const override;
    PlacedGlyph Glyph(const Character& character) override;
    // Not in the file: 1 row in 8 is taken to lie below the baseline.
    int Ascent() const override { return height_ - height_ / 8; }

    // The glyphs the file holds.
    std::uint64_t GlyphCount() const { return glyphs_; }

private:
    std::istream& in_;
    std::string name_;
    int width_;
    int height_;
    int firstArea_;
    std::uint64_t glyphs_ = 0;
    std::vector<unsigned char> bytes_; // one glyph's
};

} // namespace gbcode::font
