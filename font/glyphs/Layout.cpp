#include "font/glyphs/Layout.h"

#include <algorithm>

namespace gbcode::font {

namespace {

// The whole bytes that hold a line of dots of bits bits.
int WholeBytes(int dots, int bits) {
    return (dots * bits + 7) / 8;
}

// Where a dot lies in a glyph's bytes.
struct Place {
    std::size_t byte;
    int shift; // of the dot's lowest bit, 0 the byte's lowest
};

Place PlaceOf(int x, int y, int width, int height, const Layout& layout) {
    // 8 / bits dots a byte, by shifts: the dot's byte and its place among the byte's dots,
    // counted from the first, are found millions of times.
    const int perByteShift = layout.bits == 1 ? 3 : layout.bits == 2 ? 2 : layout.bits == 4 ? 1 : 0;
    const int last = (1 << perByteShift) - 1;
    std::size_t byte = 0;
    int index = 0;
    switch (layout.scan) {
    case Scan::kRows:
        byte = static_cast<std::size_t>(y * WholeBytes(width, layout.bits) + (x >> perByteShift));
        index = x & last;
        break;
    case Scan::kColumns:
        byte = static_cast<std::size_t>(x * WholeBytes(height, layout.bits) + (y >> perByteShift));
        index = y & last;
        break;
    case Scan::kPages:
        byte = static_cast<std::size_t>((y >> perByteShift) * width + x);
        index = y & last;
        break;
    }
    return {byte, (layout.bitOrder == BitOrder::kMsb ? last - index : index) * layout.bits};
}

} // namespace

std::size_t GlyphBytes(int width, int height, const Layout& layout) {
    return static_cast<std::size_t>(layout.scan == Scan::kRows
                                        ? WholeBytes(width, layout.bits) * height
                                        : WholeBytes(height, layout.bits) * width);
}

void Pack(const Bitmap& bitmap, const Layout& layout, std::span<unsigned char> out) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    std::fill(out.begin(), out.end(), 0);
    // HZK's rows of one bit a dot, the layout nearly every run writes, without the
    // general case's place of each dot.
    if (layout.scan == Scan::kRows && layout.bits == 1) {
        const auto rowBytes = static_cast<std::size_t>(WholeBytes(width, 1));
        const bool msb = layout.bitOrder == BitOrder::kMsb;
        for (int y = 0; y < height; ++y) {
            unsigned char* row = out.data() + static_cast<std::size_t>(y) * rowBytes;
            for (int x = 0; x < width; ++x) {
                if (bitmap.At(x, y) != layout.invert) {
                    row[x >> 3] |= static_cast<unsigned char>(msb ? 0x80 >> (x & 7) : 1 << (x & 7));
                }
            }
        }
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (const int level = LevelOf(bitmap.Level(x, y), layout); level != 0) {
                const Place place = PlaceOf(x, y, width, height, layout);
                out[place.byte] |= static_cast<unsigned char>(level << place.shift);
            }
        }
    }
}

Bitmap Unpack(std::span<const unsigned char> bytes, int width, int height, const Layout& layout) {
    Bitmap bitmap(width, height, layout.bits);
    const int mask = (1 << layout.bits) - 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Place place = PlaceOf(x, y, width, height, layout);
            bitmap.SetLevel(x, y, LevelOf(bytes[place.byte] >> place.shift & mask, layout));
        }
    }
    return bitmap;
}

} // namespace gbcode::font
