#include "font/glyphs/GlyphSource.h"

#include <algorithm>

namespace gbcode::font {

DrawnGlyph InkOf(const Bitmap& bitmap, int left, int top, int advance16) {
    int x0 = bitmap.Width();
    int y0 = bitmap.Height();
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.At(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        return {Bitmap(0, 0, bitmap.Bits()), 0, 0, advance16};
    }
    Bitmap ink(x1 - x0 + 1, y1 - y0 + 1, bitmap.Bits());
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            ink.SetLevel(x - x0, y - y0, bitmap.Level(x, y));
        }
    }
    return {std::move(ink), left + x0, top - y1 - 1, advance16};
}

DrawnGlyph GlyphSource::Drawn(const Character& character) {
    const Bitmap glyph = Glyph(character).bitmap;
    return InkOf(glyph, 0, Ascent(), glyph.Width() * 16);
}

} // namespace gbcode::font
