#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace gbcode {
namespace {

using namespace std::string_literals;

struct Utf8Case {
    std::string bytes;
    int length; // of the first character, as Utf8::Decoded
    char32_t codePoint;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << testing::PrintToString(c.bytes);
}

class Utf8DecodeTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, ReadsTheFirstCharacter) {
    const Utf8::Decoded decoded = Utf8::DecodeNext(GetParam().bytes);
    EXPECT_EQ(decoded.length, GetParam().length);
    if (decoded.length > 0) {
        EXPECT_EQ(decoded.codePoint, GetParam().codePoint);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8DecodeTest,
    testing::Values(Utf8Case{"\0"s, 1, 0}, Utf8Case{"A", 1, U'A'}, Utf8Case{"\x7F", 1, 0x7F},
                    Utf8Case{"\xC2\x80", 2, 0x80}, Utf8Case{"\xDF\xBF", 2, 0x7FF},
                    Utf8Case{"\xE0\xA0\x80", 3, 0x800}, Utf8Case{"啊x", 3, U'啊'},
                    Utf8Case{"\xED\x9F\xBF", 3, 0xD7FF}, Utf8Case{"\xEE\x80\x80", 3, 0xE000},
                    Utf8Case{"\xEF\xBF\xBF", 3, 0xFFFF}, Utf8Case{"\xF0\x90\x80\x80", 4, 0x10000},
                    Utf8Case{"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
                    // Ends inside a character that more bytes could complete.
                    Utf8Case{"\xC2", 0, 0}, Utf8Case{"\xE5\x95", 0, 0},
                    Utf8Case{"\xF0\x9F\x98", 0, 0},
                    // Continuation bytes first, bytes that start nothing.
                    Utf8Case{"\x80", -1, 0}, Utf8Case{"\xBF", -1, 0}, Utf8Case{"\xFF", -1, 0},
                    Utf8Case{"\xF5\x80\x80\x80", -1, 0},
                    // Overlong forms.
                    Utf8Case{"\xC0\xAF", -1, 0}, Utf8Case{"\xC1\xBF", -1, 0},
                    Utf8Case{"\xE0\x9F\xBF", -1, 0}, Utf8Case{"\xF0\x8F\xBF\xBF", -1, 0},
                    // Surrogates, and beyond U+10FFFF.
                    Utf8Case{"\xED\xA0\x80", -1, 0}, Utf8Case{"\xED\xBF\xBF", -1, 0},
                    Utf8Case{"\xF4\x90\x80\x80", -1, 0},
                    // A character cut short by a byte that cannot go on with it.
                    Utf8Case{"\xE5\x95x", -1, 0}, Utf8Case{"\xC2\xC2\x80", -1, 0}));

struct ValidLengthCase {
    std::string bytes;
    std::size_t validLength;
};

class Utf8ValidLengthTest : public testing::TestWithParam<ValidLengthCase> {};

TEST_P(Utf8ValidLengthTest, EndsAtTheFirstByteOfNoWholeCharacter) {
    EXPECT_EQ(Utf8::ValidLength(GetParam().bytes), GetParam().validLength);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8ValidLengthTest,
                         testing::Values(ValidLengthCase{"", 0}, ValidLengthCase{"你好 A", 8},
                                         ValidLengthCase{"你\xFF好", 3},
                                         ValidLengthCase{"你\xE5\xA5", 3},
                                         ValidLengthCase{"ab\xED\xA0\x80", 2}));

// A bad sequence is the start of a character up to the byte that breaks it: E4 BD
// before x is one, as for Python's decoder; a byte that rules the form out at once is
// bad alone.
TEST(Utf8Test, BadSequenceIsTheMaximalStartOfACharacter) {
    EXPECT_EQ(Utf8::BadLength("\xE4\xBDx"), 2u);
    EXPECT_EQ(Utf8::BadLength("\xF0\x9F\x98x"), 3u);
    EXPECT_EQ(Utf8::BadLength("\xF0\x9F\xF0"), 2u);
    EXPECT_EQ(Utf8::BadLength("\x80\x80"), 1u);
    EXPECT_EQ(Utf8::BadLength("\xC0\xAF"), 1u);
    EXPECT_EQ(Utf8::BadLength("\xED\xA0\x80"), 1u);
    EXPECT_EQ(Utf8::BadLength("\xF4\x90\x80\x80"), 1u);
}

// Every code point encodes to what decodes back to it, in as many bytes as it takes.
TEST(Utf8Test, EveryCodePointRoundTrips) {
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            continue;
        }
        const auto shown = static_cast<std::uint32_t>(codePoint);
        char bytes[Utf8::kMaxLength];
        const int length = Utf8::Encode(codePoint, bytes);
        const int expected = codePoint < 0x80      ? 1
                             : codePoint < 0x800   ? 2
                             : codePoint < 0x10000 ? 3
                                                   : 4;
        ASSERT_EQ(length, expected) << std::hex << shown;
        const Utf8::Decoded decoded =
            Utf8::DecodeNext(std::string_view(bytes, static_cast<std::size_t>(length)));
        ASSERT_EQ(decoded.length, length) << std::hex << shown;
        ASSERT_EQ(decoded.codePoint, codePoint) << std::hex << shown;
    }
}

} // namespace
} // namespace gbcode
