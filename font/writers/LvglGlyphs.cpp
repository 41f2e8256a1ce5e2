#include "font/writers/LvglGlyphs.h"

#include "cli/Localisation.h"

#include <cstdlib>

namespace gbcode::font {

namespace {

// The runs of LVGL's compressed glyphs: a level written twice starts a run, each 1 bit
// after it one more of the level, a 0 bit its end; the 11th 1 bit is followed by a
// 6-bit count of the rest. So a run is at most 2 + 10 + 63 levels long.
constexpr int kBitsBeforeCount = 11;
constexpr int kCountBits = 6;
constexpr std::size_t kLongestRun = 2 + (kBitsBeforeCount - 1) + ((1 << kCountBits) - 1);

// The levels as LVGL's decompression reads them back (lv_font_fmt_txt.c, rle_next).
void PutRuns(BitStream& out, const std::vector<unsigned>& levels, int bits) {
    for (std::size_t i = 0; i < levels.size();) {
        const unsigned level = levels[i];
        std::size_t run = 1;
        while (i + run < levels.size() && levels[i + run] == level && run < kLongestRun) {
            ++run;
        }
        i += run;
        out.Put(level, bits);
        if (run == 1) {
            continue;
        }
        out.Put(level, bits);
        if (run < 2 + kBitsBeforeCount) {
            for (std::size_t n = 2; n < run; ++n) {
                out.Put(1, 1);
            }
            out.Put(0, 1);
            continue;
        }
        for (int n = 0; n < kBitsBeforeCount; ++n) {
            out.Put(1, 1);
        }
        out.Put(static_cast<unsigned>(run - 2 - kBitsBeforeCount + 1), kCountBits);
    }
}

} // namespace

void BitStream::Put(const BitStream& bits) {
    const std::vector<unsigned char>& bytes = bits.Bytes();
    std::size_t left = bits.Size();
    for (std::size_t i = 0; left > 0; ++i) {
        const int n = left < 8 ? static_cast<int>(left) : 8;
        Put(static_cast<unsigned>(bytes[i] >> (8 - n)), n);
        left -= static_cast<std::size_t>(n);
    }
}

BitStream LvglDots(const Bitmap& ink, bool compressed) {
    BitStream out;
    const int bits = ink.Bits();
    if (!compressed) {
        for (int y = 0; y < ink.Height(); ++y) {
            for (int x = 0; x < ink.Width(); ++x) {
                out.Put(static_cast<unsigned>(ink.Level(x, y)), bits);
            }
        }
        return out;
    }
    std::vector<unsigned> levels;
    levels.reserve(static_cast<std::size_t>(ink.Width() * ink.Height()));
    for (int y = 0; y < ink.Height(); ++y) {
        for (int x = 0; x < ink.Width(); ++x) {
            const int above = y == 0 ? 0 : ink.Level(x, y - 1);
            levels.push_back(static_cast<unsigned>(ink.Level(x, y) ^ above));
        }
    }
    PutRuns(out, levels, bits);
    return out;
}

bool LvglDecompresses(int bits) {
    return bits == 2 || bits == 4;
}

bool NeedsLargeFormat(const std::vector<LvglGlyph>& glyphs, std::size_t bitmapBytes) {
    bool large = bitmapBytes > std::size_t{1} << 20;
    for (const LvglGlyph& g : glyphs) {
        large = large || g.advance16 >= 1 << 12 || g.width > 255 || g.height > 255 ||
                std::abs(g.left) > 127 || std::abs(g.bottom) > 127;
    }
    return large;
}

std::string LvglLargeNotice() {
    return cli::Tr("LVGL reads this font right only when built with LV_FONT_FMT_TXT_LARGE 1 in "
                   "lv_conf.h: its glyphs' bitmaps pass 1 MB, where the plain index wraps, or a "
                   "glyph's box, offsets or advance pass their plain fields");
}

std::vector<LvglMap> LvglMaps(const std::vector<LvglGlyph>& glyphs) {
    constexpr char32_t kMostInMap = 0xFFFF;
    std::vector<LvglMap> maps;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (maps.empty() ||
            glyphs[i].codePoint - glyphs[maps.back().first].codePoint >= kMostInMap) {
            maps.push_back({i, 0});
        }
        ++maps.back().count;
    }
    return maps;
}

} // namespace gbcode::font
