#pragma once

#include "font/glyphs/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace gbcode::font {

// The glyphs of a PCF font (X11's bitmap fonts) read straight from its metrics, bitmaps
// and encodings tables, as FreeType reads them: a few instructions a glyph, where
// FreeType's loading costs a slot, a stream and a copy, and opening a face again for
// each thread reads all of the font's metrics again. Read-only once made: any thread may
// read glyphs at once.
class PcfStrike {
public:
    // nullptr when the bytes are not a PCF font whose tables are whole.
    static std::unique_ptr<const PcfStrike> Read(std::span<const unsigned char> bytes);

    // A glyph's dots, and where they go: across from the origin to the left edge, up from
    // the baseline to the top row.
    struct Glyph {
        Bitmap dots;
        int left;
        int top;
    };
    // The glyph of a code point the font encodes (a Unicode font's), found by FreeType's
    // rows and columns of the code, its dots of bits bits at full ink; nullopt when it has
    // none or its bitmap lies outside the file, for FreeType to say what it makes of it.
    std::optional<Glyph> Find(char32_t codePoint, int bits) const;

private:
    struct Metric {
        int left;
        int right;
        int ascent;
        int descent;
        std::uint32_t offset; // of its bitmap, in the file
    };

    std::span<const unsigned char> bytes_;
    std::vector<Metric> metrics_;
    std::vector<std::uint16_t> encodings_;
    int firstColumn_ = 0;
    int lastColumn_ = 0;
    int firstRow_ = 0;
    int lastRow_ = 0;
    // The bitmaps' format: rows padded to pad_ bytes, the first dot in a byte's highest
    // bit, bytes swapped in units of swap_ (1 for none).
    int pad_ = 1;
    bool lowBitFirst_ = false;
    int swap_ = 1;
};

} // namespace gbcode::font
