#pragma once

#include "font/glyphs/Bitmap.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The records of a coded image, each glyph's box and dots coded alone with a range coder
// on probabilities that the whole font's glyphs give (font/reader/gbfont.h describes the
// code and decodes it).
namespace gbcode::font {

// A glyph's ink at its place in the cell: the box's top left dot at x, y.
struct InkInCell {
    int x;
    int y;
    const Bitmap& ink; // 1 x 1 at least
};

class RecordCoder {
public:
    // Takes in a glyph's bits, before any is coded.
    void Count(const InkInCell& glyph);
    // The probabilities of the glyphs counted, as the image's model holds them.
    std::string Model() const;
    // The record of a glyph, coded with the model: no trailing 0 bytes, which the decoder
    // reads past the end all the same.
    static std::string Record(const InkInCell& glyph, std::string_view model);

private:
    std::array<std::array<std::uint32_t, 2>, 2304> counts_{};
};

} // namespace gbcode::font
