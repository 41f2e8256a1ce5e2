#pragma once

#include "font/glyphs/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gbcode::font {

// A TrueType or OpenType font's strike of one bit a dot (its EBLC and EBDT tables) read
// straight from the file, as FreeType reads it: FreeType looks each glyph up by going
// through every range of glyphs of the strike in turn (AR PL UMing's 16-dot strike has
// 2305), which took most of the time of a run of all GB2312; here the ranges are
// searched by halves. Read-only once made: any thread may read glyphs at once.
class SbitStrike {
public:
    // The strike of width x height dots of face index of the file's bytes (a font, or a
    // collection of them); nullptr when it has none, its dots are not one bit each, or its
    // tables hold anything read here otherwise than FreeType would read it.
    static std::unique_ptr<const SbitStrike> Read(std::span<const unsigned char> bytes, int face,
                                                  int width, int height);

    // A glyph's dots, and where they go: across from the origin to the left edge, up from
    // the baseline to the top row.
    struct Glyph {
        Bitmap dots;
        int left;
        int top;
    };
    // The glyph of a glyph index, its dots of bits bits at full ink; nullopt when the
    // strike has none for it, or one FreeType is left to read.
    std::optional<Glyph> Find(unsigned glyphIndex, int bits) const;

private:
    struct Range {
        unsigned first;
        unsigned last;
        std::size_t subtable; // in the file
    };

    std::span<const unsigned char> bytes_;
    std::size_t ebdt_ = 0;
    std::size_t ebdtEnd_ = 0;
    std::vector<Range> ranges_;
};

} // namespace gbcode::font
