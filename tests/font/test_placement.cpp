#include "font/glyphs/Placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace gbcode::font {
namespace {

struct OffsetCase {
    const char* what;
    std::vector<Extent> extents;
    int cell;
    int preferred;
    int expected;
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.what;
}

class CommonOffsetTest : public testing::TestWithParam<OffsetCase> {};

TEST_P(CommonOffsetTest, FitsTheMostWholeNearestThePreferred) {
    const OffsetCase& c = GetParam();
    EXPECT_EQ(CommonOffset(c.extents, c.cell, c.preferred), c.expected);
}

// Rows from the baseline (10 above it to 1 below: -10 to 1) and a 12-row cell, as
// WenQuanYi's 9pt ideographs; the offset is the baseline's row.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommonOffsetTest,
    testing::Values(
        OffsetCase{"all fit at the font's own place", {{-10, 1}, {-11, 0}}, 12, 11, 11},
        OffsetCase{"the row below the baseline would be cut off", {{-10, 1}, {-4, 0}}, 12, 12, 11},
        OffsetCase{"the most, not the union: one reaches 2 below",
                   {{-11, 0}, {-10, 1}, {-10, 2}},
                   12,
                   12,
                   11},
        OffsetCase{"two of three fit only elsewhere", {{0, 3}, {5, 8}, {5, 8}}, 4, 0, -4},
        OffsetCase{"as many either way: the nearer", {{0, 2}, {5, 7}}, 2, 4, 0},
        OffsetCase{"none fits: the font's own", {{0, 20}, {-5, 10}}, 12, 3, 3},
        OffsetCase{"no ink at all: the font's own", {}, 16, 14, 14},
        OffsetCase{"an extent as big as the cell", {{-14, 2}}, 16, 13, 14}));

} // namespace
} // namespace gbcode::font
