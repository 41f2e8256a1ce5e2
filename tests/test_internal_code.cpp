#include "core/InternalCode.h"

#include <gtest/gtest.h>

#include <string>

namespace gbcode {
namespace {

using namespace std::string_literals;

struct TrimCase {
    std::string text;
    std::string trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesOuterBytesUpTo0x20Only) {
    EXPECT_EQ(Trim(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Texts, TrimTest,
                         testing::Values(TrimCase{"  B0A1 ", "B0A1"},
                                         TrimCase{"\t\x01"
                                                  "B0 A1\x1F ",
                                                  "B0 A1"},
                                         TrimCase{"   ", ""}, TrimCase{"", ""},
                                         TrimCase{"\0\0x\0"s, "x"},
                                         TrimCase{"\r\n\xB0\xA1\r\n", "\xB0\xA1"},
                                         TrimCase{"\xA0"
                                                  "1601\xA0",
                                                  "\xA0"
                                                  "1601\xA0"},
                                         TrimCase{" \xFF\x7F ", "\xFF\x7F"}));

struct FormatCase {
    unsigned char first;
    unsigned char second;
    std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.text;
}

class FormatInternalCodeTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatInternalCodeTest, WritesEachByteInUpperCaseHexWithoutLeadingZero) {
    EXPECT_EQ(FormatInternalCode(GetParam().first, GetParam().second), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, FormatInternalCodeTest,
                         testing::Values(FormatCase{0xB0, 0xA1, "B0A1"},
                                         FormatCase{0xF7, 0xFE, "F7FE"},
                                         FormatCase{0xB0, 0x05, "B05"},
                                         FormatCase{0xFF, 0x0A, "FFA"},
                                         FormatCase{0x01, 0x00, "10"}));

struct ParseCase {
    std::string text;
    std::string bytes; // the result, when the text is valid
    std::string error; // the error message otherwise
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class ParseInternalCodeTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseInternalCodeTest, GivesBytesOrTheConversionError) {
    const ParseCase& c = GetParam();
    if (c.error.empty()) {
        EXPECT_EQ(ParseInternalCode(c.text), c.bytes);
        return;
    }
    try {
        ParseInternalCode(c.text);
        ADD_FAILURE() << "no error for " << c.text;
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.what(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInternalCodeTest,
    testing::Values(ParseCase{"B0A1", "\xB0\xA1", ""}, ParseCase{"b0a1", "\xB0\xA1", ""},
                    ParseCase{"B0A12", "\x02\x12", ""}, ParseCase{"B0A1C3", "\xC3\xC3", ""},
                    // From six digits on, both bytes come from the last two digits.
                    ParseCase{"123456", "\x56\x56", ""}, ParseCase{"0123456789", "\x89\x89", ""},
                    ParseCase{"4141", "AA", ""}, ParseCase{"0000", "\0\0"s, ""},
                    ParseCase{"FFFFFFFF", "\xFF\xFF", ""},
                    ParseCase{"0000000000B0A1", "\xA1\xA1", ""}, // leading zeros are not counted
                    ParseCase{"G0A1", "", "'$G0' is not a valid integer value"},
                    ParseCase{"B0G1", "", "'$G1' is not a valid integer value"},
                    ParseCase{"B0 A1", "", "'$ A1' is not a valid integer value"},
                    ParseCase{"+0A1", "", "'$+0' is not a valid integer value"},
                    ParseCase{"0xA1", "", "'$0x' is not a valid integer value"},
                    // The high part's error comes first; the low part is not read.
                    ParseCase{"GGGG", "", "'$GG' is not a valid integer value"},
                    ParseCase{"\xB0\xA1\xB0\xA2", "", "'$\xB0\xA1' is not a valid integer value"},
                    // Eight significant digits are the most the parse accepts.
                    ParseCase{"1234567890", "\x90\x90", ""},
                    ParseCase{"12345678901", "", "'$125678901' is not a valid integer value"},
                    ParseCase{"10000000000", "", "'$100000000' is not a valid integer value"},
                    ParseCase{"0000FFFFFFF", "\xFF\xFF", ""}));

TEST(ParseInternalCode, HandlesAMegabyteWithoutAnythingButTheError) {
    const std::string huge(1 << 20, 'F');
    EXPECT_THROW(ParseInternalCode(huge), EConvertError);
}

} // namespace
} // namespace gbcode
