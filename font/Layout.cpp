#include "font/Layout.h"

#include <algorithm>

namespace gbcode::font {

namespace {

int WholeBytes(int dots) {
    return (dots + 7) / 8;
}

// Where a dot lies in a glyph's bytes.
struct Place {
    std::size_t byte;
    int bit; // 0 is the lowest
};

Place PlaceOf(int x, int y, int width, int height, const Layout& layout) {
    // The dot's byte, and its place among the byte's eight dots counted from the first.
    std::size_t byte = 0;
    int index = 0;
    switch (layout.scan) {
    case Scan::kRows:
        byte = static_cast<std::size_t>(y * WholeBytes(width) + x / 8);
        index = x % 8;
        break;
    case Scan::kColumns:
        byte = static_cast<std::size_t>(x * WholeBytes(height) + y / 8);
        index = y % 8;
        break;
    case Scan::kPages:
        byte = static_cast<std::size_t>(y / 8 * width + x);
        index = y % 8;
        break;
    }
    return {byte, layout.bitOrder == BitOrder::kMsb ? 7 - index : index};
}

} // namespace

std::size_t GlyphBytes(int width, int height, Scan scan) {
    return static_cast<std::size_t>(scan == Scan::kRows ? WholeBytes(width) * height
                                                        : WholeBytes(height) * width);
}

void Pack(const Bitmap& bitmap, const Layout& layout, std::span<unsigned char> out) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    std::fill(out.begin(), out.end(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (BitOf(bitmap.At(x, y), layout)) {
                const Place place = PlaceOf(x, y, width, height, layout);
                out[place.byte] |= static_cast<unsigned char>(1u << place.bit);
            }
        }
    }
}

Bitmap Unpack(std::span<const unsigned char> bytes, int width, int height, const Layout& layout) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Place place = PlaceOf(x, y, width, height, layout);
            bitmap.Set(x, y, BitOf((bytes[place.byte] >> place.bit & 1) != 0, layout));
        }
    }
    return bitmap;
}

} // namespace gbcode::font
