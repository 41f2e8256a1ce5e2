#include "WrittenGlyphs.h"
#include "font/writers/GlyphWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gbcode::font {
namespace {

using namespace std::string_literals;

std::string Written(Format format, const Layout& layout = {}) {
    Captured out;
    const auto writer = WriterOf(format).make(Glyphs{9, 3, 2, layout, "lcd"}, {out.Output()});
    writer->Begin(2);
    writer->Write({&kAh, Corners()});
    writer->Write({&kNi, Bitmap(9, 3)});
    writer->End();
    return out.str();
}

// The declarations every file that includes it sees: the sizes and the names.
constexpr std::string_view kCDeclarations =
    "#define LCD_WIDTH 9\n"
    "#define LCD_HEIGHT 3\n"
    "#define LCD_GLYPH_BYTES 6\n"
    "#define LCD_COUNT 2\n"
    "\n"
    "#ifdef __cplusplus\n"
    "extern \"C\" {\n"
    "#endif\n"
    "extern const unsigned char lcd_glyphs[LCD_COUNT][LCD_GLYPH_BYTES];\n"
    "extern const unsigned short lcd_codes[LCD_COUNT];\n"
    "const unsigned char* lcd_glyph(unsigned short code);\n"
    "#ifdef __cplusplus\n"
    "}\n"
    "#endif\n";
// The data, defined once.
constexpr std::string_view kCData =
    "\n"
    "const unsigned char lcd_glyphs[LCD_COUNT][LCD_GLYPH_BYTES] = {\n"
    "    {0x80, 0x00, 0x00, 0x00, 0x00, 0x80}, /* 啊 1601 B0A1 */\n"
    "    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, /* 你 3667 C4E3 */\n"
    "};\n"
    "\n"
    "const unsigned short lcd_codes[LCD_COUNT] = {\n"
    "    0xB0A1, 0xC4E3,\n"
    "};\n"
    "\n"
    "const unsigned char* lcd_glyph(unsigned short code) {\n"
    "    unsigned low = 0;\n"
    "    unsigned high = LCD_COUNT;\n"
    "    while (low < high) {\n"
    "        const unsigned middle = low + (high - low) / 2;\n"
    "        if (lcd_codes[middle] < code) {\n"
    "            low = middle + 1;\n"
    "        } else {\n"
    "            high = middle;\n"
    "        }\n"
    "    }\n"
    "    return low < LCD_COUNT && lcd_codes[low] == code ? lcd_glyphs[low] : 0;\n"
    "}\n";
constexpr std::string_view kCComment =
    "/* GB2312 glyphs of 9 x 3 dots made by gbcode-font, LCD_COUNT of them.\n"
    "   Scanned by rows, 8 dots across a byte, the first dot in its highest bit, lit dots 1.\n"
    "   Glyph i is that of the internal code lcd_codes[i], lcd_glyph(code) the glyph of a code "
    "or a null pointer.\n";

TEST(FormatsTest, CIsAHeaderOfDeclarationsWithTheDataDefinedInOneFile) {
    EXPECT_EQ(Written(Format::kC),
              std::string(kCComment) +
                  "   Include it from any file; the one that defines LCD_DEFINE_DATA first holds "
                  "the data. */\n"
                  "#ifndef LCD_GLYPHS_H\n"
                  "#define LCD_GLYPHS_H\n"
                  "\n" +
                  std::string(kCDeclarations) +
                  "\n"
                  "#ifdef LCD_DEFINE_DATA\n" +
                  std::string(kCData) +
                  "#endif\n"
                  "\n"
                  "#endif\n");
}

TEST(FormatsTest, CAsAPairIsTheHeaderAndTheDataThatIncludesIt) {
    Captured source;
    Captured header;
    const auto writer =
        WriterOf(Format::kC)
            .make(Glyphs{9, 3, 2, {}, "lcd"}, {source.Output(), &header.Output(), "lcd_font.h"});
    writer->Begin(2);
    writer->Write({&kAh, Corners()});
    writer->Write({&kNi, Bitmap(9, 3)});
    writer->End();
    EXPECT_EQ(header.str(), std::string(kCComment) +
                                "   Defined in the C file made with this header. */\n"
                                "#ifndef LCD_GLYPHS_H\n"
                                "#define LCD_GLYPHS_H\n"
                                "\n" +
                                std::string(kCDeclarations) +
                                "\n"
                                "#endif\n");
    EXPECT_EQ(source.str(), "/* The data of lcd_font.h, made by gbcode-font. */\n"
                            "#include \"lcd_font.h\"\n" +
                                std::string(kCData));
}

TEST(FormatsTest, CSaysItsLayout) {
    const std::string c =
        Written(Format::kC, {.scan = Scan::kPages, .bitOrder = BitOrder::kLsb, .invert = true});
    EXPECT_NE(c.find("   Scanned by pages of 8 rows, 8 dots down a byte, the first dot in its "
                     "lowest bit, lit dots 0.\n"),
              std::string::npos);
    EXPECT_NE(c.find("    {0x06, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x03}, /* 啊"),
              std::string::npos);
}

TEST(FormatsTest, COfNoGlyphsHasOnlyTheSizes) {
    Captured out;
    const auto writer = WriterOf(Format::kC).make(Glyphs{16, 16, 14, {}, "f"}, {out.Output()});
    writer->Begin(0);
    writer->End();
    EXPECT_TRUE(out.str().ends_with("#define F_GLYPH_BYTES 32\n#define F_COUNT 0\n\n#endif\n"));
}

TEST(FormatsTest, BinIsTheBytesAloneAnEmptyPositionZeros) {
    Captured out;
    const auto writer = WriterOf(Format::kBin)
                            .make(Glyphs{9, 3, 2, {.scan = Scan::kColumns}, "lcd"}, {out.Output()});
    writer->Begin(2);
    writer->Write({&kAh, Corners()});
    writer->Write({nullptr, Bitmap(9, 3)});
    writer->End();
    EXPECT_EQ(out.str(), "\x80\0\0\0\0\0\0\0\x20"s + std::string(9, '\0'));
}

TEST(FormatsTest, TextDrawsEachGlyphUnderItsCodes) {
    EXPECT_EQ(Written(Format::kText), "啊 1601 B0A1 U+554A\n"
                                      "█········\n"
                                      "·········\n"
                                      "········█\n"
                                      "\n"
                                      "你 3667 C4E3 U+4F60\n"
                                      "·········\n"
                                      "·········\n"
                                      "·········\n");
}

TEST(FormatsTest, TextDrawsTheBitsInverted) {
    EXPECT_TRUE(Written(Format::kText, {.invert = true})
                    .starts_with("啊 1601 B0A1 U+554A\n·████████\n█████████\n████████·\n"));
}

TEST(FormatsTest, BdfIsAFontOfTheGlyphsByCodePoint) {
    EXPECT_EQ(Written(Format::kBdf, {.scan = Scan::kPages}), // BDF's rows whatever the scan
              "STARTFONT 2.1\n"
              "FONT -gbcode-lcd-medium-r-normal--3-30-72-72-c-90-ISO10646-1\n"
              "SIZE 3 72 72\n"
              "FONTBOUNDINGBOX 9 3 0 -1\n"
              "STARTPROPERTIES 4\n"
              "FONT_ASCENT 2\n"
              "FONT_DESCENT 1\n"
              "CHARSET_REGISTRY \"ISO10646\"\n"
              "CHARSET_ENCODING \"1\"\n"
              "ENDPROPERTIES\n"
              "CHARS 2\n"
              "STARTCHAR uni554A\n"
              "ENCODING 21834\n"
              "SWIDTH 3000 0\n"
              "DWIDTH 9 0\n"
              "BBX 9 3 0 -1\n"
              "BITMAP\n"
              "8000\n"
              "0000\n"
              "0080\n"
              "ENDCHAR\n"
              "STARTCHAR uni4F60\n"
              "ENCODING 20320\n"
              "SWIDTH 3000 0\n"
              "DWIDTH 9 0\n"
              "BBX 9 3 0 -1\n"
              "BITMAP\n"
              "0000\n"
              "0000\n"
              "0000\n"
              "ENDCHAR\n"
              "ENDFONT\n");
}

// 5 x 2 dots of levels of ink at bits bits a dot: none, 1, half, one short of full and
// full across the top row; full at the left of the bottom row, 1 at its right.
Bitmap Levels(int bits) {
    Bitmap bitmap(5, 2, bits);
    const int full = bitmap.MaxLevel();
    const int levels[2][5] = {{0, 1, (full + 1) / 2, full - 1, full}, {full, 0, 0, 0, 1}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            bitmap.SetLevel(x, y, levels[y][x]);
        }
    }
    return bitmap;
}

std::string WrittenLevels(Format format, const Layout& layout) {
    Captured out;
    const auto writer = WriterOf(format).make(Glyphs{5, 2, 2, layout, "lcd"}, {out.Output()});
    writer->Begin(1);
    writer->Write({&kAh, Levels(layout.bits)});
    writer->End();
    return out.str();
}

TEST(FormatsTest, CPacksLevelsOfInkAndSaysHow) {
    const std::string c = WrittenLevels(Format::kC, {.bits = 4});
    EXPECT_NE(c.find("   Scanned by rows, 2 dots of 4 bits across a byte, the first dot in its "
                     "highest bits, levels of ink 0 (none) to 15.\n"),
              std::string::npos);
    EXPECT_NE(c.find("#define LCD_GLYPH_BYTES 6\n"), std::string::npos);
    EXPECT_NE(c.find("    {0x01, 0x8E, 0xF0, 0xF0, 0x00, 0x10}, /* 啊 1601 B0A1 */\n"),
              std::string::npos);
}

TEST(FormatsTest, BinPacksLevelsInEachScan) {
    // Pages of 4 rows at 2 bits, the top dot in the lowest bits; a byte a dot at 8.
    EXPECT_EQ(
        WrittenLevels(Format::kBin, {.scan = Scan::kPages, .bitOrder = BitOrder::kLsb, .bits = 2}),
        "\x0C\x01\x02\x02\x07"s);
    EXPECT_EQ(WrittenLevels(Format::kBin, {.scan = Scan::kColumns, .bits = 8}),
              "\x00\xFF\x01\x00\x80\x00\xFE\x00\xFF\x01"s);
}

TEST(FormatsTest, TextDrawsLevelsInTheNearestOfFiveShades) {
    EXPECT_EQ(WrittenLevels(Format::kText, {.bits = 4}), "啊 1601 B0A1 U+554A\n"
                                                         "  ▒██\n"
                                                         "█    \n");
    EXPECT_EQ(WrittenLevels(Format::kText, {.invert = true, .bits = 8}), "啊 1601 B0A1 U+554A\n"
                                                                         "██▒  \n"
                                                                         " ████\n");
}

TEST(FormatsTest, BdfOfLevelsIsBdf23WithItsBitsOnTheSizeLine) {
    const std::string bdf = WrittenLevels(Format::kBdf, {.bits = 4});
    EXPECT_TRUE(bdf.starts_with("STARTFONT 2.3\n"));
    EXPECT_NE(bdf.find("SIZE 2 72 72 4\n"), std::string::npos);
    EXPECT_NE(bdf.find("BITMAP\n018EF0\nF00010\nENDCHAR\n"), std::string::npos);
}

} // namespace
} // namespace gbcode::font
