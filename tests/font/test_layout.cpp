#include "font/glyphs/Layout.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace gbcode::font {
namespace {

using Bytes = std::vector<unsigned char>;

// 9 x 10 dots, so that rows, columns and pages each end in a padded byte: the two top
// left dots, one two rows down, one low in the fourth column, the bottom right dot.
Bitmap Fixture() {
    Bitmap bitmap(9, 10);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 2}, {3, 8}, {8, 9}}) {
        bitmap.Set(x, y);
    }
    return bitmap;
}

struct PackCase {
    const char* name;
    Layout layout;
    Bytes bytes;
};

void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class PackTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackTest, WritesTheDotsInTheLayoutsBytes) {
    const Bytes& expected = GetParam().bytes;
    Bytes bytes(GlyphBytes(9, 10, GetParam().layout), 0xEE);
    ASSERT_EQ(bytes.size(), expected.size());
    Pack(Fixture(), GetParam().layout, bytes);
    EXPECT_EQ(bytes, expected);
}

TEST_P(PackTest, UnpacksToTheSameBitmap) {
    EXPECT_EQ(Unpack(GetParam().bytes, 9, 10, GetParam().layout), Fixture());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PackTest,
    testing::Values(PackCase{"RowsMsb",
                             {Scan::kRows, BitOrder::kMsb, false},
                             {0xC0, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x80}},
                    PackCase{"RowsLsb",
                             {Scan::kRows, BitOrder::kLsb, false},
                             {0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x01}},
                    PackCase{"ColumnsMsb",
                             {Scan::kColumns, BitOrder::kMsb, false},
                             {0xA0, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}},
                    PackCase{"ColumnsLsb",
                             {Scan::kColumns, BitOrder::kLsb, false},
                             {0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}},
                    PackCase{"PagesMsb",
                             {Scan::kPages, BitOrder::kMsb, false},
                             {0xA0, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x40}},
                    // As SSD1306 and ST7565 take them: the top dot of a page in bit 0.
                    PackCase{"PagesLsb",
                             {Scan::kPages, BitOrder::kLsb, false},
                             {0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02}},
                    // The padding bits of each row's last byte stay 0.
                    PackCase{"RowsInverted",
                             {Scan::kRows, BitOrder::kMsb, true},
                             {0x3F, 0x80, 0xFF, 0x80, 0x7F, 0x80, 0xFF, 0x80, 0xFF, 0x80,
                              0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xEF, 0x80, 0xFF, 0x00}},
                    PackCase{"PagesLsbInverted",
                             {Scan::kPages, BitOrder::kLsb, true},
                             {0xFA, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x03,
                              0x03, 0x02, 0x03, 0x03, 0x03, 0x03, 0x01}}),
    [](const testing::TestParamInfo<PackCase>& info) { return info.param.name; });

// 3 x 5 dots of levels of ink of bits bits, so that a row, a column and a page of more
// than a bit a dot each end in a padded byte: the full level at the top left and bottom
// right, 1 beside the first, one short of full at the right of the second row, 2 at the
// bottom left.
Bitmap Grey(int bits) {
    Bitmap bitmap(3, 5, bits);
    const int full = bitmap.MaxLevel();
    for (const auto& [x, y, level] :
         {std::tuple{0, 0, full}, {1, 0, 1}, {2, 1, full - 1}, {0, 4, 2}, {2, 4, full}}) {
        bitmap.SetLevel(x, y, level);
    }
    return bitmap;
}

class GreyPackTest : public testing::TestWithParam<PackCase> {};

TEST_P(GreyPackTest, WritesEachLevelInItsBitsOfTheLayoutsBytes) {
    const Layout& layout = GetParam().layout;
    Bytes bytes(GlyphBytes(3, 5, layout), 0xEE);
    ASSERT_EQ(bytes.size(), GetParam().bytes.size());
    Pack(Grey(layout.bits), layout, bytes);
    EXPECT_EQ(bytes, GetParam().bytes);
    EXPECT_EQ(Unpack(bytes, 3, 5, layout), Grey(layout.bits));
}

// At 2 bits a row of 3 dots is a byte, its last 2 bits padding; at 4, 2 bytes, the
// last 4 bits padding; at 8, a byte a dot. A page is 4 rows at 2 bits, 2 at 4, 1 at 8.
INSTANTIATE_TEST_SUITE_P(
    Levels, GreyPackTest,
    testing::Values(PackCase{"Rows2Msb",
                             {Scan::kRows, BitOrder::kMsb, false, 2},
                             {0xD0, 0x08, 0x00, 0x00, 0x8C}},
                    PackCase{"Rows2Lsb",
                             {Scan::kRows, BitOrder::kLsb, false, 2},
                             {0x07, 0x20, 0x00, 0x00, 0x32}},
                    PackCase{"Columns2Msb",
                             {Scan::kColumns, BitOrder::kMsb, false, 2},
                             {0xC0, 0x80, 0x40, 0x00, 0x20, 0xC0}},
                    PackCase{"Pages2Msb",
                             {Scan::kPages, BitOrder::kMsb, false, 2},
                             {0xC0, 0x40, 0x20, 0x80, 0x00, 0xC0}},
                    PackCase{"Pages2Lsb",
                             {Scan::kPages, BitOrder::kLsb, false, 2},
                             {0x03, 0x01, 0x08, 0x02, 0x00, 0x03}},
                    PackCase{"Rows4Msb",
                             {Scan::kRows, BitOrder::kMsb, false, 4},
                             {0xF1, 0x00, 0x00, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x20, 0xF0}},
                    PackCase{"Rows4Lsb",
                             {Scan::kRows, BitOrder::kLsb, false, 4},
                             {0x1F, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x02, 0x0F}},
                    PackCase{"Columns4Msb",
                             {Scan::kColumns, BitOrder::kMsb, false, 4},
                             {0xF0, 0x00, 0x20, 0x10, 0x00, 0x00, 0x0E, 0x00, 0xF0}},
                    PackCase{"Pages4Lsb",
                             {Scan::kPages, BitOrder::kLsb, false, 4},
                             {0x0F, 0x01, 0xE0, 0x00, 0x00, 0x00, 0x02, 0x00, 0x0F}},
                    // A byte a dot: the bit order does not matter.
                    PackCase{"Rows8Lsb",
                             {Scan::kRows, BitOrder::kLsb, false, 8},
                             {0xFF, 0x01, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0x02, 0x00, 0xFF}},
                    PackCase{"Columns8Msb",
                             {Scan::kColumns, BitOrder::kMsb, false, 8},
                             {0xFF, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0xFE, 0x00, 0x00, 0xFF}},
                    // Each level l written as the full level less l; the padding stays 0.
                    PackCase{"Rows2Inverted",
                             {Scan::kRows, BitOrder::kMsb, true, 2},
                             {0x2C, 0xF4, 0xFC, 0xFC, 0x70}}),
    [](const testing::TestParamInfo<PackCase>& info) { return info.param.name; });

struct SizeCase {
    int width;
    int height;
    Scan scan;
    std::size_t bytes;
};

class GlyphBytesTest : public testing::TestWithParam<SizeCase> {};

TEST_P(GlyphBytesTest, PadsEachRowOrColumnToWholeBytes) {
    EXPECT_EQ(GlyphBytes(GetParam().width, GetParam().height, Layout{.scan = GetParam().scan}),
              GetParam().bytes);
}

// HZK16's 32 bytes and the 24-dot files' 72; 12 x 12 is 24 bytes whichever way it is scanned.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GlyphBytesTest,
    testing::Values(SizeCase{16, 16, Scan::kRows, 32}, SizeCase{24, 24, Scan::kRows, 72},
                    SizeCase{12, 12, Scan::kRows, 24}, SizeCase{12, 12, Scan::kPages, 24},
                    SizeCase{8, 16, Scan::kRows, 16}, SizeCase{9, 16, Scan::kRows, 32},
                    SizeCase{9, 16, Scan::kColumns, 18}, SizeCase{64, 64, Scan::kPages, 512}));

} // namespace
} // namespace gbcode::font
