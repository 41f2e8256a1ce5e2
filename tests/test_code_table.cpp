/*
 * Checks the built-in table of area-position codes and their two-byte characters from both
 * directions. The tests cover the table's size and ends, agreement between each entry's code and
 * bytes and with both lookups, and that the table holds exactly the positions of areas 16 to 87
 * less a fixed list and the tail of area 55. They also check that each lookup matches only a
 * whole, exact text.
 */
#include "core/CodeTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace gbcode {
namespace {

// Every test reaches the table through this one call to CodeTable::Builtin().
const CodeTable& Table() {
    return CodeTable::Builtin();
}

TEST(CodeTable, HoldsTheCharactersOfAreas16To87InCodeOrder) {
    // 72 areas of 94 positions make 6768; less the 5 empty positions 5590-5594 and the 42 absent
    // codes, 6768 - 5 - 42 = 6721.
    ASSERT_EQ(Table().Count(), 6721);
    EXPECT_EQ(Table().CodeAt(0), "1601");
    EXPECT_EQ(Table().CodeAt(1), "1602");
    EXPECT_EQ(Table().CodeAt(2), "1603");
    EXPECT_EQ(Table().CodeAt(6720), "8794");
    EXPECT_EQ(Table().CharacterAt(0), "\xB0\xA1");    // 啊
    EXPECT_EQ(Table().CharacterAt(1), "\xB0\xA2");    // 阿
    EXPECT_EQ(Table().CharacterAt(2), "\xB0\xA3");    // 埃
    EXPECT_EQ(Table().CharacterAt(6720), "\xF7\xFE"); // 齄
}

TEST(CodeTable, EveryEntryPairsItsCodeWithItsBytes) {
    int previous = 0;
    for (int i = 0; i < Table().Count(); ++i) {
        const std::string_view code = Table().CodeAt(i);
        const std::string_view character = Table().CharacterAt(i);
        // ASSERT rather than EXPECT, because the substr calls below need a four-character code and
        // a two-byte character.
        ASSERT_EQ(code.size(), 4u) << i;
        ASSERT_EQ(character.size(), 2u) << i;
        const int area = std::stoi(std::string(code.substr(0, 2)));
        const int position = std::stoi(std::string(code.substr(2, 2)));
        // Each byte is 160 (0xA0) above its area or position: code 1601 gives 16 + 160 = 176 =
        // 0xB0 and 1 + 160 = 161 = 0xA1.
        EXPECT_EQ(static_cast<unsigned char>(character[0]) - 160, area) << code;
        EXPECT_EQ(static_cast<unsigned char>(character[1]) - 160, position) << code;
        // Starting previous at 0 lets the first entry pass; 1601 then 1602 compares 1601 < 1602.
        EXPECT_GT(area * 100 + position, previous) << code; // ascending, so no repeats
        previous = area * 100 + position;
        // Both lookups must return this entry's own index, so no code or character leads to
        // another entry.
        EXPECT_EQ(Table().IndexOfCode(code), i);
        EXPECT_EQ(Table().IndexOfCharacter(character), i);
    }
}

TEST(CodeTable, LeavesOutExactlyTheAbsentCodesAndTheEmptyPositions) {
    // The codes in areas 16-87 that the table leaves out; the size check catches a repeated
    // number, which the set would merge without notice.
    const std::set<int> absent = {5645, 5654, 5661, 5671, 5673, 5772, 5779, 5791, 5802, 5805, 5864,
                                  5866, 5894, 5940, 5941, 6019, 6186, 6235, 6248, 6574, 6575, 6626,
                                  6627, 6664, 6760, 6763, 6918, 6933, 6970, 6988, 7089, 7185, 7522,
                                  7665, 7674, 7717, 7836, 8058, 8085, 8130, 8134, 8214};
    ASSERT_EQ(absent.size(), 42u);
    int index = 0;
    for (int area = 16; area <= 87; ++area) {
        for (int position = 1; position <= 94; ++position) {
            const int code = area * 100 + position;
            // Area 55 holds characters only up to position 89, so positions 90-94 are skipped.
            const bool empty = area == 55 && position >= 90;
            if (empty || absent.count(code) != 0) {
                continue;
            }
            // Stops before CodeAt is called past the end if the table holds fewer entries than
            // expected.
            ASSERT_LT(index, Table().Count());
            EXPECT_EQ(std::stoi(std::string(Table().CodeAt(index))), code);
            ++index;
        }
    }
    // Equality means the table holds nothing beyond the expected codes.
    EXPECT_EQ(index, Table().Count());
}

// One lookup case: the text and the index expected, -1 when nothing may match.
struct Lookup {
    std::string text;
    int index;
};

// Prints only the text, so a failing case is named by its input.
void PrintTo(const Lookup& lookup, std::ostream* os) {
    *os << testing::PrintToString(lookup.text);
}

class IndexOfCodeTest : public testing::TestWithParam<Lookup> {};

TEST_P(IndexOfCodeTest, MatchesTheWholeText) {
    EXPECT_EQ(Table().IndexOfCode(GetParam().text), GetParam().index);
}

// 5644 and 5646 get neighbouring indices because the absent 5645 takes none. Areas 16-55 hold 40 ×
// 94 - 5 = 3755 entries, so 5644 is 3755 + 43 = 3798. Absent codes, the empty 5590, other areas,
// wrong lengths, blanks, the empty text and a letter O all give -1.
INSTANTIATE_TEST_SUITE_P(Codes, IndexOfCodeTest,
                         testing::Values(Lookup{"1601", 0}, Lookup{"8794", 6720},
                                         Lookup{"5644", 3798}, Lookup{"5646", 3799},
                                         Lookup{"5645", -1}, Lookup{"8214", -1}, Lookup{"5590", -1},
                                         Lookup{"0101", -1}, Lookup{"9999", -1},
                                         Lookup{"01601", -1}, Lookup{"161", -1},
                                         Lookup{" 1601", -1}, Lookup{"1601 ", -1}, Lookup{"", -1},
                                         Lookup{"16O1", -1}));

class IndexOfCharacterTest : public testing::TestWithParam<Lookup> {};

TEST_P(IndexOfCharacterTest, MatchesTheWholeText) {
    EXPECT_EQ(Table().IndexOfCharacter(GetParam().text), GetParam().index);
}

// 妹 is code 3535. Areas 16-34 hold 19 × 94 = 1786 entries, and position 35 adds 34, giving 1820.
// Two characters, a trailing blank, a lone byte, an area 01 symbol and ASCII give -1.
INSTANTIATE_TEST_SUITE_P(Characters, IndexOfCharacterTest,
                         testing::Values(Lookup{"\xB0\xA1", 0},          // 啊
                                         Lookup{"\xF7\xFE", 6720},       // 齄
                                         Lookup{"\xC3\xC3", 1820},       // 妹, 3535
                                         Lookup{"\xD8\xCD", -1},         // 赝, absent
                                         Lookup{"\xB0\xA1\xB0\xA2", -1}, // 啊阿
                                         Lookup{"\xB0\xA1 ", -1}, Lookup{"\xB0", -1},
                                         Lookup{"\xA1\xA1", -1}, // full-width blank, area 01
                                         Lookup{"ab", -1}, Lookup{"", -1}));

} // namespace
} // namespace gbcode
