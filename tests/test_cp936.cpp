/*
 * Checks Cp936's conversions between code points, GBK and GB2312 byte pairs, area-position codes
 * and glyph indices. Parameterized cases pin the edges of each function: which code points get one
 * byte, a pair or nothing, and which pairs are GB2312. They also cover how codes become pairs by
 * adding 0xA0 to each part, and how glyph indices count 94 a row from a file's first area.
 * Exhaustive tests walk all 65,536 byte pairs and every position of areas 01-87, counting GB2312's
 * 7445 characters and checking that the ways to and from a pair agree. Decoding is checked
 * character by character over whole strings, including how a bad lead byte is skipped.
 */
#include "core/Cp936.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gbcode {
namespace {

using namespace std::string_literals;

struct CharacterCase {
    char32_t codePoint;
    // Expected result, -1 when code page 936 has no bytes; a one-byte result such as 0x41 or 0x80
    // is the byte itself, and a pair holds its lead byte in the high eight bits.
    int bytes;            // Cp936::BytesOf
    // 0 whenever the code point is not GB2312, even if BytesOf gives it a GBK pair, as 國 has
    // 0x87F8.
    std::uint16_t gb2312; // Cp936::Gb2312Bytes
};

// Names a failing case by its code point, as U+ and hex digits.
void PrintTo(const CharacterCase& c, std::ostream* os) {
    *os << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c.codePoint);
}

class Cp936CharacterTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(Cp936CharacterTest, HasItsBytesAndGb2312Pair) {
    EXPECT_EQ(Cp936::BytesOf(GetParam().codePoint), GetParam().bytes);
    EXPECT_EQ(Cp936::Gb2312Bytes(GetParam().codePoint), GetParam().gb2312);
}

// U+0000 maps to byte 0 but is no GB2312 pair. U+00B7 takes A1A4 while U+30FB has no bytes. U+2015
// has the GBK pair A844 but a GB2312 result of 0.
INSTANTIATE_TEST_SUITE_P(
    Characters, Cp936CharacterTest,
    testing::Values(CharacterCase{U'\0', 0x00, 0}, CharacterCase{U'A', 0x41, 0},
                    CharacterCase{U'啊', 0xB0A1, 0xB0A1}, CharacterCase{U'齄', 0xF7FE, 0xF7FE},
                    // Left out of the window's code table, but GB2312 all the same.
                    CharacterCase{U'赝', 0xD8CD, 0xD8CD}, CharacterCase{U'\u3000', 0xA1A1, 0xA1A1},
                    // Code page 936's mapping of the middle dot and the dash, as GB 18030's.
                    CharacterCase{U'\u00B7', 0xA1A4, 0xA1A4},
                    CharacterCase{U'\u2014', 0xA1AA, 0xA1AA}, CharacterCase{U'\u30FB', -1, 0},
                    CharacterCase{U'\u2015', 0xA844, 0},
                    // GBK only.
                    CharacterCase{U'國', 0x87F8, 0}, CharacterCase{U'镕', 0xE946, 0},
                    CharacterCase{U'€', 0x80, 0}, CharacterCase{U'\uE000', 0xAAA1, 0},
                    // Nowhere in code page 936.
                    CharacterCase{U'•', -1, 0}, CharacterCase{U'\U0001F600', -1, 0},
                    CharacterCase{char32_t{0xD800}, -1, 0}, CharacterCase{0x110000, -1, 0}));

struct PairCase {
    unsigned char lead;
    unsigned char trail;
    char32_t character; // 0: no GB2312 character
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << std::hex << std::uppercase << +c.lead << +c.trail;
}

class Gb2312CharacterTest : public testing::TestWithParam<PairCase> {};

TEST_P(Gb2312CharacterTest, IsTheCharacterOfAGb2312PairOnly) {
    EXPECT_EQ(Cp936::Gb2312Character(GetParam().lead, GetParam().trail), GetParam().character);
}

// A pair is GB2312 only if both bytes lie in 0xA1-0xFE and its position holds a character. 0xD7FA
// is area 0xD7 - 0xA0 = 55, position 0xFA - 0xA0 = 90, an empty position. 0xA0A1 and 0xA1FF each
// have one byte just outside the range.
INSTANTIATE_TEST_SUITE_P(Pairs, Gb2312CharacterTest,
                         testing::Values(PairCase{0xA1, 0xA1, U'\u3000'},
                                         PairCase{0xB0, 0xA1, U'啊'}, PairCase{0xD8, 0xCD, U'赝'},
                                         PairCase{0xF7, 0xFE, U'齄'}, PairCase{0xA9, 0xEF, U'╋'},
                                         // The empty positions 0201-0216 and 5590.
                                         PairCase{0xA2, 0xA1, 0}, PairCase{0xD7, 0xFA, 0},
                                         // Areas 10-15 and 88-94: none.
                                         PairCase{0xAA, 0xA1, 0}, PairCase{0xF8, 0xA1, 0},
                                         PairCase{0xFE, 0xFE, 0},
                                         // GBK, not GB2312, and no pair at all.
                                         PairCase{0x81, 0x40, 0}, PairCase{0xB0, 0x40, 0},
                                         PairCase{0xA0, 0xA1, 0}, PairCase{0xA1, 0xFF, 0},
                                         PairCase{0x41, 0x41, 0}));

// The whole of GB2312 both ways: 7445 characters, each pair's character the one whose
// pair it is.
TEST(Gb2312Test, Has7445CharactersEachWithItsOwnPair) {
    // Walks all 256 × 256 byte values, so a character returned for a stray pair would change the
    // count or fail the round trip.
    int count = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const char32_t character = Cp936::Gb2312Character(static_cast<unsigned char>(lead),
                                                              static_cast<unsigned char>(trail));
            if (character != 0) {
                ++count;
                // Gb2312Bytes must return the lead byte in the high eight bits and the trail byte
                // in the low: 0xB0 and 0xA1 give 0xB0A1.
                EXPECT_EQ(Cp936::Gb2312Bytes(character), lead << 8 | trail);
            }
        }
    }
    EXPECT_EQ(count, 7445);
}

struct CodeCase {
    std::string code;
    std::uint16_t pair; // 0: no area 01-94 and position 01-94
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.code);
}

class AreaPositionCodeTest : public testing::TestWithParam<CodeCase> {};

// Each two-digit part plus 0xA0 gives its byte: 1601 gives 16 + 0xA0 = 0xB0 and 1 + 0xA0 = 0xA1.
// The reverse is checked only when a pair exists.
TEST_P(AreaPositionCodeTest, IsThePairLess0xA0AByte) {
    EXPECT_EQ(Cp936::PairOfAreaPositionCode(GetParam().code), GetParam().pair);
    if (GetParam().pair != 0) {
        EXPECT_EQ(Cp936::AreaPositionCode(GetParam().pair), GetParam().code);
    }
}

// 5645 has a pair although the code table leaves it out, and 9494 has one although no character is
// there. Parts outside 01-94, a non-digit and texts that are not four characters long give 0.
INSTANTIATE_TEST_SUITE_P(Codes, AreaPositionCodeTest,
                         testing::Values(CodeCase{"0101", 0xA1A1}, CodeCase{"1601", 0xB0A1},
                                         CodeCase{"5645", 0xD8CD}, CodeCase{"8794", 0xF7FE},
                                         CodeCase{"9494", 0xFEFE}, CodeCase{"0001", 0},
                                         CodeCase{"0100", 0}, CodeCase{"9501", 0},
                                         CodeCase{"0195", 0}, CodeCase{"16a1", 0},
                                         CodeCase{"160", 0}, CodeCase{"16011", 0},
                                         CodeCase{"", 0}));

// A pair, the area a glyph file starts with, and the index expected, -1 when the pair's area lies
// before that first area.
struct GlyphIndexCase {
    std::uint16_t pair;
    int firstArea;
    int index;
};

void PrintTo(const GlyphIndexCase& c, std::ostream* os) {
    *os << std::hex << c.pair << std::dec << " from area " << c.firstArea;
}

class GlyphIndexTest : public testing::TestWithParam<GlyphIndexCase> {};

TEST_P(GlyphIndexTest, Counts94GlyphsAnAreaFromTheFileSFirstArea) {
    // The index is (area - firstArea) × 94 + position - 1. 0xB0A1 from area 1 is 15 × 94 = 1410,
    // and 0xF7FE from area 16 is 71 × 94 + 93 = 6767. 0xAFFE is in area 15, before area 16, so -1.
    EXPECT_EQ(Cp936::GlyphIndex(GetParam().pair, GetParam().firstArea), GetParam().index);
    // PairOfGlyphIndex takes no first area, so it is checked only against area 1's indices.
    if (GetParam().firstArea == 1) {
        EXPECT_EQ(Cp936::PairOfGlyphIndex(GetParam().index), GetParam().pair);
    }
}

// 8178 glyphs of 32 bytes make the 261,696 bytes of an HZK16 file.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GlyphIndexTest,
    testing::Values(GlyphIndexCase{0xA1A1, 1, 0}, GlyphIndexCase{0xA1FE, 1, 93},
                    GlyphIndexCase{0xA2A1, 1, 94}, GlyphIndexCase{0xB0A1, 1, 1410},
                    GlyphIndexCase{0xF7FE, 1, 8177}, GlyphIndexCase{0xB0A1, 16, 0},
                    GlyphIndexCase{0xF7FE, 16, 6767}, GlyphIndexCase{0xAFFE, 16, -1},
                    GlyphIndexCase{0xFEFE, 1, 8835}));

// GB2312's 7445 characters all lie in areas 01-87, each position visited once, in order.
TEST(Cp936Test, ForEachPositionVisitsEveryPositionOfTheAreasInOrder) {
    std::vector<std::uint16_t> pairs;
    int characters = 0;
    // Each of the 87 × 94 = 8178 positions arrives with its GB2312 code point, 0 at the empty
    // ones, so 7445 are non-zero.
    Cp936::ForEachPosition(1, 87, [&](std::uint16_t pair, char32_t codePoint) {
        pairs.push_back(pair);
        characters += codePoint != 0 ? 1 : 0;
        EXPECT_EQ(codePoint, Cp936::Gb2312Character(Cp936::LeadByte(pair), Cp936::TrailByte(pair)));
    });
    EXPECT_EQ(characters, 7445);
    ASSERT_EQ(pairs.size(), std::size_t{87 * 94});
    EXPECT_EQ(pairs.front(), 0xA1A1);
    EXPECT_EQ(pairs.back(), 0xF7FE);
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
}

struct DecodeCase {
    std::string bytes;
    std::u32string text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.bytes);
}

class Cp936DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Cp936DecodeTest, ReadsCharacterByCharacter) {
    const std::string& bytes = GetParam().bytes;
    std::u32string text;
    // DecodeNext reads one character at position and moves position past it; the loop ends only
    // because every call advances it.
    for (std::size_t position = 0; position < bytes.size();) {
        text += Cp936::DecodeNext(bytes, position);
    }
    EXPECT_EQ(text, GetParam().text);
}

// 0x80 decodes to the euro sign and 0xFF to U+F8F5. A lead byte that its next byte cannot follow
// gives U+FFFD and consumes only itself, so 0xB0 0x05 yields U+FFFD then U+0005. A lead byte at
// the end gives U+FFFD alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, Cp936DecodeTest,
    testing::Values(DecodeCase{"B0A1 \xB0\xA1", U"B0A1 啊"}, DecodeCase{"\x00\x7F"s, U"\0\x7F"s},
                    DecodeCase{"\x80\xFF", U"€\uF8F5"}, DecodeCase{"\x81\x40", U"丂"},
                    // Only the lead byte is lost; the byte after it is read again.
                    DecodeCase{"\xB0\x05", U"\uFFFD\x05"},
                    DecodeCase{"\xB0\xFF\xB0\xA1", U"\uFFFD\uF8F5啊"},
                    DecodeCase{"\xB0\x7F", U"\uFFFD\x7F"}, DecodeCase{"\xB0", U"\uFFFD"}));

// GBK's characters against Python's codecs are in tests/font/font_gbk.py; here, the
// pairs that code page 936 gives private-use code points, in and out of GBK.
TEST(Cp936GbkTest, VisitsGbksCharactersInCodeOrder) {
    // Starts at 0, below every pair, so the first callback always passes the strict order check.
    int count = 0;
    std::uint16_t before = 0;
    bool ordered = true;
    Cp936::ForEachGbkCharacter([&](std::uint16_t pair, char32_t) {
        ordered = ordered && pair > before;
        before = pair;
        ++count;
    });
    // The callback must run exactly kGbkCharacters times, each pair larger than the one before.
    EXPECT_EQ(count, Cp936::kGbkCharacters);
    EXPECT_TRUE(ordered);
    // The first list must count as GBK pairs. The second must not: user-defined areas such as
    // 0xAAA1, gaps in the symbol rows such as 0xA2AB, a trail byte of 0x7F, and values without a
    // valid lead byte.
    for (const std::uint16_t pair : {0x8140, 0xA8BC, 0xA989, 0xA995, 0xFE50, 0xFEA0, 0xB0A1}) {
        EXPECT_TRUE(Cp936::IsGbkPair(static_cast<std::uint16_t>(pair))) << std::hex << pair;
    }
    // User-defined areas, gaps of the symbol rows, no pair at all.
    for (const std::uint16_t pair :
         {0xAAA1, 0xF8A1, 0xFEA1, 0xA140, 0xA2AB, 0xD7FA, 0x817F, 0x8000, 0xFF40, 0x41}) {
        EXPECT_FALSE(Cp936::IsGbkPair(static_cast<std::uint16_t>(pair))) << std::hex << pair;
    }
}

} // namespace
} // namespace gbcode
