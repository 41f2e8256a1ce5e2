#include "font/sources/Hzk.h"

#include "cli/Error.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace gbcode::font {
namespace {

using namespace std::string_literals;

constexpr Character kAh{U'啊', 0xB0A1};        // 1601
constexpr Character kAi{U'阿', 0xB0A2};        // 1602
constexpr Character kSpace{U'\u3000', 0xA1A1}; // 0101

// Two 9 x 2 glyphs of 4 bytes: the first with its top left dot, the second with its
// bottom right one; the padding bits set, to show they are not read.
const std::string kTwoGlyphs = "\x80\x7F\x00\x7F\x00\x7F\x00\xFF"s;

TEST(HzkFileTest, ReadsTheGlyphOfEachPositionFromTheFirstArea) {
    std::istringstream in(kTwoGlyphs);
    HzkFile file(in, "HZK", 9, 2, 16);
    EXPECT_EQ(file.GlyphCount(), 2u);
    EXPECT_TRUE(file.Has(kAh));
    EXPECT_TRUE(file.Has(kAi));
    EXPECT_FALSE(file.Has(kSpace));          // before area 16
    EXPECT_FALSE(file.Has({U'埃', 0xB0A3})); // beyond the end

    Bitmap first(9, 2);
    first.Set(0, 0);
    Bitmap second(9, 2);
    second.Set(8, 1);
    EXPECT_EQ(file.Glyph(kAi).bitmap, second); // out of order
    EXPECT_EQ(file.Glyph(kAh).bitmap, first);
}

TEST(HzkFileTest, CountsFromArea01) {
    std::istringstream in(std::string(2 * 94 * 32, '\0') + std::string(32, '\xFF'));
    HzkFile file(in, "HZK16", 16, 16, 1);
    EXPECT_TRUE(file.Has(kSpace));
    EXPECT_TRUE(file.Has({U'、', 0xA1A2}));
    EXPECT_FALSE(file.Has(kAh));
    EXPECT_TRUE(file.Glyph({U'！', 0xA3A1}).bitmap.At(15, 15)); // the first of area 03
}

struct BadSizeCase {
    std::size_t bytes;
    int firstArea;
    const char* message;
};

void PrintTo(const BadSizeCase& c, std::ostream* os) {
    *os << c.bytes << " bytes from area " << c.firstArea;
}

class HzkSizeTest : public testing::TestWithParam<BadSizeCase> {};

TEST_P(HzkSizeTest, IsBadInputUnlessWholeGlyphsTheAreasCanHold) {
    std::istringstream in(std::string(GetParam().bytes, '\0'));
    try {
        HzkFile(in, "HZK16", 16, 16, GetParam().firstArea);
        FAIL() << "no error";
    } catch (const cli::Error& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HzkSizeTest,
    testing::Values(BadSizeCase{0, 1,
                                "HZK16: 0 bytes, expected a whole number of 16 x 16 glyphs of 32 "
                                "bytes, 1 to 8836 of them from area 1"},
                    BadSizeCase{261695, 1,
                                "HZK16: 261695 bytes, expected a whole number of 16 x 16 glyphs "
                                "of 32 bytes, 1 to 8836 of them from area 1"},
                    BadSizeCase{8837 * 32, 1,
                                "HZK16: 282784 bytes, expected a whole number of 16 x 16 glyphs "
                                "of 32 bytes, 1 to 8836 of them from area 1"},
                    BadSizeCase{7427 * 32, 16,
                                "HZK16: 237664 bytes, expected a whole number of 16 x 16 glyphs "
                                "of 32 bytes, 1 to 7426 of them from area 16"}));

TEST(HzkFileTest, TakesEveryWholeNumberOfGlyphsUpToArea94) {
    for (const std::size_t glyphs : {1, 8178, 8836}) {
        std::istringstream in(std::string(glyphs * 32, '\0'));
        EXPECT_EQ(HzkFile(in, "HZK16", 16, 16, 1).GlyphCount(), glyphs);
    }
}

} // namespace
} // namespace gbcode::font
