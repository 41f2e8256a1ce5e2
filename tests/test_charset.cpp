#include "core/Charset.h"

#include <gtest/gtest.h>

#include <string>

namespace gbcode {
namespace {

using namespace std::string_literals;
using Gb18030::Edition;

// What DecodeNext makes of the start of a text: the length (negative: bad bytes) and
// the character, the text being whole (last) or to be continued.
struct DecodeCase {
    Charset charset;
    std::string bytes;
    bool last;
    int length;
    char32_t codePoint;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.charset.Name() << ":";
    for (const char byte : c.bytes) {
        *os << " " << std::hex << std::uppercase << (static_cast<unsigned>(byte) & 0xFF);
    }
    *os << (c.last ? " (last)" : "");
}

class CharsetDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(CharsetDecodeTest, TakesTheCharacterOrTheBadSequence) {
    const DecodedBytes decoded = GetParam().charset.DecodeNext(GetParam().bytes, GetParam().last);
    EXPECT_EQ(decoded.length, GetParam().length);
    if (decoded.length > 0) {
        EXPECT_EQ(decoded.codePoint, GetParam().codePoint);
    }
}

const Charset kGb2312 = Charset::kGb2312;
const Charset kGbk = Charset::kGbk;
const Charset kGb18030 = Charset::kGb18030;
const Charset kGb18030Of2005(Charset::kGb18030, Edition::k2005);
const Charset kWhatwgGb18030(Charset::kGb18030, Edition::kWhatwg);

INSTANTIATE_TEST_SUITE_P(
    Sequences, CharsetDecodeTest,
    testing::Values(
        DecodeCase{kGb2312, "A", false, 1, U'A'}, DecodeCase{kGb2312, "\xB0\xA1", false, 2, U'啊'},
        // An empty place is two bad bytes in GB2312; 81-A0 lead nothing there and 40-A0
        // are no trail byte, so the byte after a stray one is read anew.
        DecodeCase{kGb2312, "\xA2\xA1", false, -2, 0}, DecodeCase{kGb2312, "\x80", false, -1, 0},
        DecodeCase{kGb2312, "\x81\x40", false, -1, 0},
        DecodeCase{kGb2312, "\xA1\x61", false, -1, 0},
        DecodeCase{kGb2312, "\xB0\xA0", false, -1, 0},
        DecodeCase{kGb2312, "\xB0\x7F", false, -1, 0}, DecodeCase{kGb2312, "\xB0", true, -1, 0},
        DecodeCase{kGb2312, "\xB0", false, 0, 0}, DecodeCase{kGbk, "\x81\x40", false, 2, U'丂'},
        // GBK's single bytes above ASCII, as code page 936 has them.
        DecodeCase{kGbk, "\x80", false, 1, U'€'}, DecodeCase{kGbk, "\xFF", false, 1, 0xF8F5},
        // Before a byte that is no trail byte the lead byte is bad alone, so a line end,
        // 7F or FF after it is read anew.
        DecodeCase{kGbk, "\x81\x7F", false, -1, 0}, DecodeCase{kGbk, "\x81\xFF", false, -1, 0},
        DecodeCase{kGbk, "\x81\n", false, -1, 0},
        DecodeCase{kGbk, "\x81\x30\x81\x30", false, -1, 0},
        // Cut short: more to come, or the end of the text.
        DecodeCase{kGbk, "\xB0", false, 0, 0}, DecodeCase{kGbk, "\xB0", true, -1, 0},
        DecodeCase{kGb18030, "\x81\x30\x81", false, 0, 0},
        DecodeCase{kGb18030, "\x81\x30\x81", true, -3, 0},
        DecodeCase{kGb18030, "\x81\x30", true, -2, 0},
        DecodeCase{kGb18030, "\x81\x30\x81\x30", false, 4, 0x80},
        DecodeCase{kGb18030, "\x95\x32\x82\x36", false, 4, 0x20000},
        // Of the four-byte form, but beyond U+FFFF and below U+10000's 90 30 81 30.
        DecodeCase{kGb18030, "\x85\x30\x81\x30", false, -4, 0},
        // The form broken at the third or fourth byte: the lead byte alone.
        DecodeCase{kGb18030, "\x81\x30\x41", false, -1, 0},
        DecodeCase{kGb18030, "\x81\x30\x81\x41", false, -1, 0},
        DecodeCase{kGb18030, "\x80", false, -1, 0}, DecodeCase{kGb18030, "\xFF", false, -1, 0},
        DecodeCase{kGb18030, "\xA6\x7F", false, -1, 0},
        DecodeCase{kGb18030, "\xA6\xFF", false, -1, 0},
        // The editions at one of their 18 swaps.
        DecodeCase{kGb18030, "\xA6\xD9", false, 2, 0xFE10},
        DecodeCase{kGb18030Of2005, "\xA6\xD9", false, 2, 0xE78D},
        DecodeCase{kGb18030, "\x84\x31\x82\x36", false, 4, 0xE78D},
        DecodeCase{kGb18030Of2005, "\x84\x31\x82\x36", false, 4, 0xFE10},
        DecodeCase{kGb18030Of2005, "\xFE\xA0", false, 2, 0xE864},
        DecodeCase{kGb18030Of2005, "\xB0\xA1", false, 2, U'啊'},
        // WHATWG's: 2022's pairs but A3A0, 2005's four bytes, 80 the euro sign, and FF
        // taken with a lead byte, as browsers read them.
        DecodeCase{kWhatwgGb18030, "\xA6\xD9", false, 2, 0xFE10},
        DecodeCase{kWhatwgGb18030, "\x84\x31\x82\x36", false, 4, 0xFE10},
        DecodeCase{kWhatwgGb18030, "\xA3\xA0", false, 2, 0x3000},
        DecodeCase{kWhatwgGb18030, "\x80", false, 1, U'€'},
        DecodeCase{kWhatwgGb18030, "\x81\xFF", false, -2, 0},
        DecodeCase{kWhatwgGb18030, "\x81\x7F", false, -1, 0}));

TEST(CharsetTest, EditionsSwapEighteenCharacters) {
    int swapped = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const CharsetBytes of2022 = kGb18030.Encode(c);
        const CharsetBytes of2005 = kGb18030Of2005.Encode(c);
        if (of2022.View() != of2005.View()) {
            ++swapped;
            // Each edition's bytes decode back in it.
            EXPECT_EQ(kGb18030Of2005.Decode(of2005.View()), c);
            EXPECT_EQ(kGb18030.Decode(of2022.View()), c);
        }
    }
    EXPECT_EQ(swapped, 36);
}

TEST(CharsetTest, EncodesInEachSet) {
    EXPECT_EQ(kGb2312.Encode(U'啊').View(), "\xB0\xA1");
    EXPECT_EQ(kGb2312.Encode(U'A').View(), "A");
    EXPECT_EQ(kGb2312.Encode(U'國').size, 0);
    EXPECT_EQ(kGbk.Encode(U'國').View(), "\x87\xF8");
    EXPECT_EQ(kGbk.Encode(U'A').View(), "A");
    EXPECT_EQ(kGbk.Encode(0x20000).size, 0);
    EXPECT_EQ(kGb18030.Encode(0xFE10).View(), "\xA6\xD9");
    EXPECT_EQ(kGb18030Of2005.Encode(0xFE10).View(), "\x84\x31\x82\x36");
    // WHATWG writes 2005's private-use code point as the pair it had, one way, and has
    // no bytes for U+E5E5, whose pair is U+3000's there.
    EXPECT_EQ(kWhatwgGb18030.Encode(0xFE10).View(), "\xA6\xD9");
    EXPECT_EQ(kWhatwgGb18030.Encode(0xE78D).View(), "\xA6\xD9");
    EXPECT_EQ(kWhatwgGb18030.Encode(0xE5E5).size, 0);
    EXPECT_EQ(kWhatwgGb18030.Encode(0x3000).View(), "\xA1\xA1");
}

TEST(CharsetTest, TellsWholeSequencesOfItsForm) {
    EXPECT_TRUE(kGb2312.IsSequence("\xA2\xA1"));
    // ASCII is one byte in GB2312 as it is stored, as in the others.
    EXPECT_TRUE(kGb2312.IsSequence("A"));
    EXPECT_EQ(kGb2312.Decode("A"), U'A');
    EXPECT_FALSE(kGb2312.IsSequence("\xB0"));
    EXPECT_TRUE(kGbk.IsSequence("\x80"));
    EXPECT_FALSE(kGbk.IsSequence("\x81"));
    EXPECT_FALSE(kGbk.IsSequence("\x81\x7F"));
    EXPECT_TRUE(kGb18030.IsSequence("\x85\x30\x81\x30"));
    EXPECT_FALSE(kGb18030.IsSequence("\x80"));
    EXPECT_FALSE(kGb18030.IsSequence("\x81\x30\x81"));
    EXPECT_EQ(kGb18030.Decode("\x85\x30\x81\x30"), std::nullopt);
    EXPECT_EQ(kGb2312.Decode("\xA2\xA1"), std::nullopt);
}

TEST(CharsetTest, NamesTheEdition) {
    EXPECT_EQ(kGb18030.Name(), "GB 18030");
    EXPECT_EQ(kGb18030Of2005.Name(), "GB 18030-2005");
    EXPECT_EQ(kWhatwgGb18030.Name(), "GB 18030 (WHATWG)");
    // The edition is GB 18030's alone.
    EXPECT_EQ(Charset(Charset::kGbk, Edition::k2005), kGbk);
}

} // namespace
} // namespace gbcode
