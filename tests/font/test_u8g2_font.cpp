#include "font/writers/U8g2Font.h"

#include <gtest/gtest.h>

#include <vector>

namespace gbcode::font {
namespace {

U8g2Glyph Filled(char32_t codePoint, int width, int height, int left = 0, int bottom = 0,
                 int advance = 0) {
    Bitmap ink(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ink.Set(x, y, (x * 7 + y * 3 + static_cast<int>(codePoint)) % 5 < 2);
        }
    }
    return {codePoint, {ink, left, bottom, (advance != 0 ? advance : width + 1) * 16}};
}

// One glyph, two dots side by side: the head, the record with its fields and runs from
// each byte's lowest bit, the end of the part below U+0100, a jump table of one entry
// (0xFFFF) and the end.
TEST(U8g2Font, OneGlyphByteForByte) {
    Bitmap ink(2, 1);
    ink.Set(0, 0);
    ink.Set(1, 0);
    const U8g2Fonts made = MakeU8g2Fonts({{U'A', {ink, 0, 0, 3 * 16}}});
    ASSERT_EQ(made.fonts.size(), 1u);
    const std::vector<unsigned char> expected = {
        1,    0, 1,    1,          // glyphs, box mode, bits of runs off and on
        2,    1, 1,    1,    3,    // bits of width, height, left, bottom, advance
        2,    1, 0,    0,          // the box of all ink
        1,    0, 1,    0,          // ascent of 'A', descent of 'g', reach of '(' (as 'A', 'g')
        0,    0, 0,    4,    0, 6, // 'A' from 0, 'a' from the end (4), the jump table at 6
        0x41, 4, 0xFE, 0x06,       // width 2, height 1, 0+1, 0+1, 3+4; (0, 1), again, end
        0,    0,                   // below U+0100 ends
        0,    4, 0xFF, 0xFF,       // the table: its glyphs 4 bytes on, to the last
        0,    0};
    EXPECT_EQ(made.fonts[0].bytes, expected);
    EXPECT_TRUE(made.refused.empty());
}

// Beyond the BMP, taller than a signed byte, or a record over 255 bytes: left out, named.
TEST(U8g2Font, GlyphsItCannotHoldRefused) {
    Bitmap checkers(120, 120);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            checkers.Set(x, y, (x + y) % 2 == 0);
        }
    }
    const U8g2Fonts made = MakeU8g2Fonts({Filled(U'好', 12, 12),
                                          Filled(U'\U0001F600', 12, 12),
                                          Filled(U'中', 4, 128),
                                          {U'大', {checkers, 0, 0, 16}},
                                          Filled(U'小', 4, 4, -200)});
    ASSERT_EQ(made.fonts.size(), 1u);
    EXPECT_EQ(made.fonts[0].glyphs, 1u);
    const std::vector<U8g2Refused> expected = {{U'中', U8g2Refusal::kTooLarge},
                                               {U'大', U8g2Refusal::kTooLarge},
                                               {U'小', U8g2Refusal::kTooLarge},
                                               {U'\U0001F600', U8g2Refusal::kBeyondBmp}};
    ASSERT_EQ(made.refused.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(made.refused[i].codePoint, expected[i].codePoint);
        EXPECT_EQ(made.refused[i].why, expected[i].why);
    }
}

// Split: every part within the limit, in order of code points, the whole of them once,
// those below U+0100 in the first; a limit no glyph fits refused with the least.
TEST(U8g2Font, SplitWithinTheLimit) {
    std::vector<U8g2Glyph> glyphs;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        glyphs.push_back(Filled(c, 6, 10));
    }
    for (char32_t c = 0x4E00; c < 0x4E00 + 700; ++c) {
        glyphs.push_back(Filled(c, 12, 12));
    }
    const std::size_t whole = MakeU8g2Fonts(glyphs).fonts.at(0).bytes.size();
    const U8g2Fonts parts = MakeU8g2Fonts(glyphs, 4000);
    ASSERT_GT(parts.fonts.size(), whole / 4000);
    std::size_t count = 0;
    char32_t next = 0x20;
    for (const U8g2Font& font : parts.fonts) {
        EXPECT_LE(font.bytes.size(), 4000u);
        EXPECT_EQ(font.first, next);
        next = font.last == 0x7E ? 0x4E00 : font.last + 1;
        count += font.glyphs;
    }
    EXPECT_EQ(count, glyphs.size());
    EXPECT_EQ(parts.fonts.back().last, 0x4E00u + 699);
    EXPECT_GE(parts.fonts.front().last, 0x7Eu);
    try {
        MakeU8g2Fonts(glyphs, 40);
        ADD_FAILURE() << "a limit of 40 bytes taken";
    } catch (const U8g2LimitTooSmall& small) {
        EXPECT_GT(small.Least(), 40u);
    }
}

} // namespace
} // namespace gbcode::font
