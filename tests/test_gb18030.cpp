#include "core/Gb18030.h"

#include <gtest/gtest.h>

#include <string>

namespace gbcode {
namespace {

using namespace std::string_literals;

std::string Encoded(char32_t codePoint) {
    unsigned char bytes[Gb18030::kMaxLength];
    const int length = Gb18030::Encode(codePoint, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

struct CharacterCase {
    char32_t codePoint;
    std::string bytes;
};

void PrintTo(const CharacterCase& c, std::ostream* os) {
    *os << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c.codePoint);
}

class Gb18030CharacterTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(Gb18030CharacterTest, EncodesToItsBytesAndDecodesFromThem) {
    EXPECT_EQ(Encoded(GetParam().codePoint), GetParam().bytes);
    const Gb18030::Decoded decoded = Gb18030::DecodeNext(GetParam().bytes + "0");
    EXPECT_EQ(decoded.length, static_cast<int>(GetParam().bytes.size()));
    EXPECT_EQ(decoded.codePoint, GetParam().codePoint);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, Gb18030CharacterTest,
    testing::Values(
        CharacterCase{U'\0', "\0"s}, CharacterCase{0x7F, "\x7F"},
        // The first four-byte sequence, and the two-byte characters around it.
        CharacterCase{0x80, "\x81\x30\x81\x30"}, CharacterCase{0xA4, "\xA1\xE8"},
        CharacterCase{0xA5, "\x81\x30\x84\x36"},
        // Two-byte: GB2312, GBK, the user-defined areas; the euro sign has no single byte.
        CharacterCase{U'\u3000', "\xA1\xA1"}, CharacterCase{U'啊', "\xB0\xA1"},
        CharacterCase{U'國', "\x87\xF8"}, CharacterCase{U'丂', "\x81\x40"},
        CharacterCase{0xE000, "\xAA\xA1"}, CharacterCase{0xE765, "\xA7\xA0"},
        CharacterCase{0xE766, "\xA2\xAB"}, CharacterCase{0xE5E5, "\xA3\xA0"},
        CharacterCase{U'€', "\xA2\xE3"}, CharacterCase{0xE76C, "\x83\x36\xC7\x39"},
        // Where code page 936 has private use code points and GB 18030 has characters.
        CharacterCase{0x01F9, "\xA8\xBF"}, CharacterCase{0xE7C8, "\x83\x36\xC8\x30"},
        CharacterCase{0x303E, "\xA9\x89"}, CharacterCase{0x2FF0, "\xA9\x8A"},
        CharacterCase{0x2E81, "\xFE\x50"}, CharacterCase{0x4DAE, "\xFE\x9F"},
        // The 2005 edition's change: A8BC and the four bytes 1E3F had in 2000.
        CharacterCase{0x1E3F, "\xA8\xBC"}, CharacterCase{0xE7C7, "\x81\x35\xF4\x37"},
        // Row FE's six private use code points that 2022 keeps, and their ideographs.
        CharacterCase{0xE816, "\xFE\x51"}, CharacterCase{0x20087, "\x95\x32\x90\x31"},
        CharacterCase{0xE855, "\xFE\x91"}, CharacterCase{0x241FE, "\x96\x35\xB6\x30"},
        // The ends of the BMP's four-byte part and of the surrogates' neighbours.
        CharacterCase{0xD7FF, "\x83\x36\xC7\x38"}, CharacterCase{0xF8F5, "\x83\x39\xFE\x30"},
        CharacterCase{0xFFFE, "\x84\x31\xA4\x38"}, CharacterCase{0xFFFF, "\x84\x31\xA4\x39"},
        // The supplementary planes.
        CharacterCase{0x10000, "\x90\x30\x81\x30"}, CharacterCase{0x20000, "\x95\x32\x82\x36"},
        CharacterCase{0x1F600, "\x94\x39\xFC\x36"}, CharacterCase{0x10FFFF, "\xE3\x32\x9A\x35"}));

// The 18 characters whose mapping GB 18030-2022 changed: the two bytes now hold the
// standard character, and the private use code point they held in 2005 has the four
// bytes that were the standard character's.
INSTANTIATE_TEST_SUITE_P(
    Changes2022, Gb18030CharacterTest,
    testing::Values(CharacterCase{0xFE10, "\xA6\xD9"}, CharacterCase{0xE78D, "\x84\x31\x82\x36"},
                    CharacterCase{0xFE12, "\xA6\xDA"}, CharacterCase{0xE78E, "\x84\x31\x82\x38"},
                    CharacterCase{0xFE11, "\xA6\xDB"}, CharacterCase{0xE78F, "\x84\x31\x82\x37"},
                    CharacterCase{0xFE13, "\xA6\xDC"}, CharacterCase{0xE790, "\x84\x31\x82\x39"},
                    CharacterCase{0xFE14, "\xA6\xDD"}, CharacterCase{0xE791, "\x84\x31\x83\x30"},
                    CharacterCase{0xFE15, "\xA6\xDE"}, CharacterCase{0xE792, "\x84\x31\x83\x31"},
                    CharacterCase{0xFE16, "\xA6\xDF"}, CharacterCase{0xE793, "\x84\x31\x83\x32"},
                    CharacterCase{0xFE17, "\xA6\xEC"}, CharacterCase{0xE794, "\x84\x31\x83\x33"},
                    CharacterCase{0xFE18, "\xA6\xED"}, CharacterCase{0xE795, "\x84\x31\x83\x34"},
                    CharacterCase{0xFE19, "\xA6\xF3"}, CharacterCase{0xE796, "\x84\x31\x83\x35"},
                    CharacterCase{0x9FB4, "\xFE\x59"}, CharacterCase{0xE81E, "\x82\x35\x90\x37"},
                    CharacterCase{0x9FB5, "\xFE\x61"}, CharacterCase{0xE826, "\x82\x35\x90\x38"},
                    CharacterCase{0x9FB6, "\xFE\x66"}, CharacterCase{0xE82B, "\x82\x35\x90\x39"},
                    CharacterCase{0x9FB7, "\xFE\x67"}, CharacterCase{0xE82C, "\x82\x35\x91\x30"},
                    CharacterCase{0x9FB8, "\xFE\x6D"}, CharacterCase{0xE832, "\x82\x35\x91\x31"},
                    CharacterCase{0x9FB9, "\xFE\x7E"}, CharacterCase{0xE843, "\x82\x35\x91\x32"},
                    CharacterCase{0x9FBA, "\xFE\x90"}, CharacterCase{0xE854, "\x82\x35\x91\x33"},
                    CharacterCase{0x9FBB, "\xFE\xA0"}, CharacterCase{0xE864, "\x82\x35\x91\x34"}));

TEST(Gb18030Test, EncodesNoSurrogateAndNothingBeyondU10FFFF) {
    for (const char32_t codePoint : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        EXPECT_EQ(Encoded(codePoint), "") << std::hex << static_cast<unsigned>(codePoint);
    }
}

struct DecodeCase {
    std::string bytes;
    int length; // as Gb18030::Decoded
    char32_t codePoint;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.bytes);
}

class Gb18030DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Gb18030DecodeTest, ReadsTheFirstCharacter) {
    const Gb18030::Decoded decoded = Gb18030::DecodeNext(GetParam().bytes);
    EXPECT_EQ(decoded.length, GetParam().length);
    if (decoded.length > 0) {
        EXPECT_EQ(decoded.codePoint, GetParam().codePoint);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Gb18030DecodeTest,
    testing::Values(
        DecodeCase{"A\x81", 1, U'A'}, DecodeCase{"\xB0\xA1\xB0", 2, U'啊'},
        // A pair's trail byte may be ASCII.
        DecodeCase{"\x81\x40", 2, U'丂'}, DecodeCase{"\x81\x7E", 2, 0x4E8A},
        DecodeCase{"\x81\x80", 2, 0x4E90}, DecodeCase{"\xFE\xFE", 2, 0xE4C5},
        // No single byte above ASCII: not 0x80 (code page 936's euro sign), not 0xFF.
        DecodeCase{"\x80", -1, 0}, DecodeCase{"\xFF", -1, 0}, DecodeCase{"\x80\x40", -1, 0},
        // Ends inside a sequence that more bytes could make a character.
        DecodeCase{"\x81", 0, 0}, DecodeCase{"\xFE", 0, 0}, DecodeCase{"\x81\x30", 0, 0},
        DecodeCase{"\x81\x30\x81", 0, 0}, DecodeCase{"\x84\x31\xA4", 0, 0},
        DecodeCase{"\x90\x30", 0, 0}, DecodeCase{"\xE3\x32\x9A", 0, 0},
        // A lead byte with neither a trail byte nor a digit after it.
        DecodeCase{"\x81\x7F", -1, 0}, DecodeCase{"\x81\xFF", -1, 0}, DecodeCase{"\x81\x20", -1, 0},
        DecodeCase{"\x81\x3A", -1, 0}, DecodeCase{"\xA1\x2F", -1, 0},
        // Four bytes that are not of the form 81-FE 30-39 81-FE 30-39.
        DecodeCase{"\x81\x30\x30", -1, 0}, DecodeCase{"\x81\x30\xFF", -1, 0},
        DecodeCase{"\x81\x30\x81\x81", -1, 0}, DecodeCase{"\x81\x30\x81\x20", -1, 0},
        // Beyond U+FFFF's 84 31 A4 39 and below U+10000's 90 30 81 30: no character,
        // however the text goes on.
        DecodeCase{"\x84\x31\xA5\x30", -1, 0}, DecodeCase{"\x84\x31\xA5", -1, 0},
        DecodeCase{"\x84\x32", -1, 0}, DecodeCase{"\x85\x30", -1, 0},
        DecodeCase{"\x8F\x39\xFE\x39", -1, 0},
        // Beyond U+10FFFF's E3 32 9A 35.
        DecodeCase{"\xE3\x32\x9A\x36", -1, 0}, DecodeCase{"\xE3\x32\x9B", -1, 0},
        DecodeCase{"\xE3\x33", -1, 0}, DecodeCase{"\xE4\x30", -1, 0},
        DecodeCase{"\xFE\x39\xFE\x39", -1, 0}));

} // namespace
} // namespace gbcode
