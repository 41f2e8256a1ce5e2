#include "WrittenGlyphs.h"
#include "font/writers/GlyphWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

namespace gbcode::font {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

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

// A temporary folder of the test's own, removed with it.
class Folder {
public:
    Folder() {
        std::string path =
            (std::filesystem::temp_directory_path() / "gbcode-formats-XXXXXX").string();
        if (mkdtemp(path.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        path_ = path;
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string Write(const std::string& name, std::string_view text) const {
        const std::filesystem::path path = path_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A firmware's use of the C format: one file defines the data, another includes it
// (twice, as headers are) and finds each glyph through lcd_glyph; the sizes, each code's glyph in
// hexadecimal (or "none"), as the program built by the C compiler prints them.
constexpr std::string_view kFirmware =
    "#include <stdio.h>\n"
    "#include LCD_FONT\n"
    "#include LCD_FONT\n"
    "static void show(unsigned short code) {\n"
    "    const unsigned char* glyph = lcd_glyph(code);\n"
    "    int i;\n"
    "    if (glyph == 0) {\n"
    "        printf(\"none\\n\");\n"
    "        return;\n"
    "    }\n"
    "    for (i = 0; i < LCD_GLYPH_BYTES; ++i) {\n"
    "        printf(\"%02X\", glyph[i]);\n"
    "    }\n"
    "    printf(\"\\n\");\n"
    "}\n"
    "int main(void) {\n"
    "    printf(\"%d %d %d %d\\n\", LCD_WIDTH, LCD_HEIGHT, LCD_GLYPH_BYTES, LCD_COUNT);\n"
    "    show(0xB0A1);\n"
    "    show(0xC4E3);\n"
    "    show(0xB0A2);\n"
    "    show(0x0000);\n"
    "    show(0xFFFF);\n"
    "    return 0;\n"
    "}\n";

// What the firmware prints of 啊 (Corners: in rows of 9 dots, 2 bytes each, the top
// left dot the highest bit of the first byte, the bottom right one that of the last)
// and 你 (no ink), and of codes the font does not have.
constexpr std::string_view kRead = "9 3 6 2\n"
                                   "800000000080\n"
                                   "000000000000\n"
                                   "none\n"
                                   "none\n"
                                   "none\n";

// Compiles the C files with the firmware as a strict C99 compiler does, warnings errors,
// and runs it; its output, or the compiler's messages.
std::string CompiledAndRun(const Folder& folder, const std::string& font,
                           const std::vector<std::string>& sources) {
    const std::string program = (folder.Path() / "firmware").string();
    std::string command = "cc -std=c99 -Wall -Wextra -Werror -pedantic -DLCD_FONT='\"" + font +
                          "\"' -I'" + folder.Path().string() + "' -o '" + program + "'";
    for (const std::string& source : sources) {
        command += " '" + source + "'";
    }
    const std::string messages = (folder.Path() / "messages").string();
    if (std::system((command + " 2>'" + messages + "'").c_str()) != 0) {
        std::ifstream file(messages);
        return "cc failed: " + std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> run(popen(program.c_str(), "r"), pclose);
    std::string output;
    char chunk[256];
    while (const std::size_t read = std::fread(chunk, 1, sizeof chunk, run.get())) {
        output.append(chunk, read);
    }
    return output;
}

TEST(FormatsTest, CIsAHeaderOfDeclarationsWithTheDataDefinedInOneFile) {
    const Folder folder;
    folder.Write("lcd.h", Written(Format::kC));
    const std::string data =
        folder.Write("data.c", "#define LCD_DEFINE_DATA\n#include \"lcd.h\"\n");
    const std::string firmware = folder.Write("firmware.c", kFirmware);
    EXPECT_EQ(CompiledAndRun(folder, "lcd.h", {data, firmware}), kRead);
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
    const Folder folder;
    folder.Write("lcd_font.h", header.str());
    const std::string data = folder.Write("lcd_font.c", source.str());
    const std::string firmware = folder.Write("firmware.c", kFirmware);
    EXPECT_EQ(CompiledAndRun(folder, "lcd_font.h", {data, firmware}), kRead);
    EXPECT_THAT(header.str(), Not(HasSubstr("lcd_glyphs[LCD_COUNT][LCD_GLYPH_BYTES] = {")));
}

TEST(FormatsTest, CSaysItsLayout) {
    const std::string c =
        Written(Format::kC, {.scan = Scan::kPages, .bitOrder = BitOrder::kLsb, .invert = true});
    EXPECT_THAT(c,
                HasSubstr("   Scanned by pages of 8 rows, 8 dots down a byte, the first dot in its "
                          "lowest bit, lit dots 0.\n"));
    EXPECT_THAT(c, HasSubstr("    {0x06, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x03}, /* 啊"));
}

TEST(FormatsTest, COfNoGlyphsHasOnlyTheSizes) {
    Captured out;
    const auto writer = WriterOf(Format::kC).make(Glyphs{16, 16, 14, {}, "f"}, {out.Output()});
    writer->Begin(0);
    writer->End();
    EXPECT_THAT(out.str(), EndsWith("#define F_GLYPH_BYTES 32\n#define F_COUNT 0\n\n#endif\n"));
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
    EXPECT_THAT(Written(Format::kText, {.invert = true}),
                StartsWith("啊 1601 B0A1 U+554A\n·████████\n█████████\n████████·\n"));
}

// A BDF font read back by FreeType's own BDF driver: each glyph by its code point, the
// cell's box on the baseline, the glyph's dots.
TEST(FormatsTest, BdfIsAFontOfTheGlyphsByCodePoint) {
    const std::string bdf = Written(Format::kBdf, {.scan = Scan::kPages}); // BDF's rows
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> freeType(library,
                                                                             FT_Done_FreeType);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bdf.data()),
                                 static_cast<FT_Long>(bdf.size()), 0, &face),
              0)
        << bdf;
    EXPECT_STREQ(FT_Get_Font_Format(face), "BDF");
    EXPECT_EQ(face->num_glyphs, 2 + 1); // and the driver's default glyph
    EXPECT_EQ(face->available_sizes[0].height, 3);
    for (const char32_t codePoint : {U'啊', U'你'}) {
        ASSERT_EQ(FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0);
        const FT_GlyphSlot glyph = face->glyph;
        EXPECT_EQ(glyph->advance.x, 9 * 64);
        EXPECT_EQ(glyph->bitmap_left, 0);
        EXPECT_EQ(glyph->bitmap_top, 2); // two rows above the baseline, one below
        ASSERT_EQ(glyph->bitmap.width, 9u);
        ASSERT_EQ(glyph->bitmap.rows, 3u);
        std::string dots;
        for (unsigned y = 0; y < 3; ++y) {
            for (unsigned x = 0; x < 9; ++x) {
                const unsigned char byte = glyph->bitmap.buffer[y * glyph->bitmap.pitch + x / 8];
                dots += (byte & (0x80 >> (x % 8))) != 0 ? '#' : '.';
            }
            dots += '\n';
        }
        EXPECT_EQ(dots, codePoint == U'啊' ? "#........\n.........\n........#\n"
                                           : ".........\n.........\n.........\n");
    }
    FT_Done_Face(face);
    // What readers other than FreeType take from the file: the version, the font's box,
    // each glyph's scalable width (its 9 dots at 3 dots to the em, in thousandths).
    EXPECT_THAT(bdf, StartsWith("STARTFONT 2.1\n"));
    EXPECT_THAT(bdf, HasSubstr("\nFONTBOUNDINGBOX 9 3 0 -1\n"));
    EXPECT_THAT(bdf, HasSubstr("\nSWIDTH 3000 0\nDWIDTH 9 0\nBBX 9 3 0 -1\n"));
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
    EXPECT_THAT(
        c, HasSubstr("   Scanned by rows, 2 dots of 4 bits across a byte, the first dot in its "
                     "highest bits, levels of ink 0 (none) to 15.\n"));
    EXPECT_THAT(c, HasSubstr("#define LCD_GLYPH_BYTES 6\n"));
    EXPECT_THAT(c, HasSubstr("    {0x01, 0x8E, 0xF0, 0xF0, 0x00, 0x10}, /* 啊 1601 B0A1 */\n"));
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
    EXPECT_THAT(bdf, StartsWith("STARTFONT 2.3\n"));
    EXPECT_THAT(bdf, HasSubstr("SIZE 2 72 72 4\n"));
    EXPECT_THAT(bdf, HasSubstr("BITMAP\n018EF0\nF00010\nENDCHAR\n"));
}

} // namespace
} // namespace gbcode::font
