#include "core/LatinCase.h"

#include <gtest/gtest.h>

namespace gbcode {
namespace {

static_assert(LatinCase::ToUpper('q') == 'Q');
static_assert(LatinCase::ToUpper(U'q') == U'Q');

struct Case {
    char32_t in;
    char32_t out;
};

// The edges of a-z; capitals, digits and the neighbours of a-z as they are; and letters
// beyond a-z, which stay: the pinyin letter ǘ and the fullwidth ａ.
constexpr Case kCases[] = {
    {U'a', U'A'}, {U'z', U'Z'}, {U'A', U'A'},   {U'Z', U'Z'},           {U'`', U'`'},
    {U'{', U'{'}, {U'0', U'0'}, {U'\0', U'\0'}, {U'\u01D8', U'\u01D8'}, {U'\uFF41', U'\uFF41'},
};

TEST(LatinCase, FoldsOnlyAToZ) {
    for (const Case& c : kCases) {
        EXPECT_EQ(LatinCase::ToUpper(c.in), c.out) << static_cast<unsigned>(c.in);
        if (c.in < 0x80) {
            EXPECT_EQ(LatinCase::ToUpper(static_cast<char>(c.in)), static_cast<char>(c.out));
        }
    }
}

TEST(LatinCase, LeavesBytesFromTheUpperHalf) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(LatinCase::ToUpper(c), c) << b;
    }
}

} // namespace
} // namespace gbcode
