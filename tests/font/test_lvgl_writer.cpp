#include "font/writers/GlyphWriter.h"

#include "WrittenGlyphs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace gbcode::font {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// An LVGL font of 4-row cells, 2 bits a dot: 你 with no ink, then 啊, 3 x 2 dots one
// right of the origin on the baseline.
std::string Tiny() {
    Captured out;
    const auto writer =
        WriterOf(Format::kLvgl).make(Glyphs{4, 4, 3, {.bits = 2}, "tiny"}, {out.Output()});
    writer->Begin(2);
    writer->Write({&kNi, Bitmap(0, 0, 2), 0, 0, 64});
    Bitmap ink(3, 2, 2);
    for (const auto& [x, y, level] : {std::tuple{0, 0, 3}, {1, 0, 1}, {1, 1, 2}, {2, 1, 3}}) {
        ink.SetLevel(x, y, level);
    }
    writer->Write({&kAh, ink, 1, 0, 72});
    writer->End();
    return out.str();
}

TEST(LvglWriterTest, GlyphsAreTheirDotsOneAfterTheOtherPaddedToAByte) {
    // 11 01 00 | 00 10 11, then four bits of padding.
    EXPECT_THAT(Tiny(),
                HasSubstr("static LV_ATTRIBUTE_LARGE_CONST const uint8_t tiny_glyph_bitmap[] = {\n"
                          "    /* U+4F60 \"你\" */\n"
                          "\n"
                          "    /* U+554A \"啊\" */\n"
                          "    0xD0, 0xB0,\n"
                          "};\n"));
}

TEST(LvglWriterTest, DescribesEachGlyphAndMapsItsCodePoint) {
    const std::string font = Tiny();
    EXPECT_THAT(
        font, HasSubstr("static const lv_font_fmt_txt_glyph_dsc_t tiny_glyph_dsc[] = {\n"
                        "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, "
                        ".ofs_y = 0} /* id = 0 reserved */,\n"
                        "    {.bitmap_index = 0, .adv_w = 64, .box_w = 0, .box_h = 0, .ofs_x = 0, "
                        ".ofs_y = 0},\n"
                        "    {.bitmap_index = 0, .adv_w = 72, .box_w = 3, .box_h = 2, .ofs_x = 1, "
                        ".ofs_y = 0}\n"
                        "};\n"));
    EXPECT_THAT(font, HasSubstr("static const uint16_t tiny_unicode_list_0[] = {\n"
                                "    0x0, 0x5ea\n"
                                "};\n"));
    EXPECT_THAT(
        font, HasSubstr("        .range_start = 20320, .range_length = 1515, .glyph_id_start = 1,\n"
                        "        .unicode_list = tiny_unicode_list_0, .glyph_id_ofs_list = NULL, "
                        ".list_length = 2, .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY\n"));
    EXPECT_THAT(font, HasSubstr("    .cmap_num = 1,\n    .bpp = 2,\n"));
}

TEST(LvglWriterTest, IsAnLvFontOfTheCellsLineForLvgl8And9) {
    const std::string font = Tiny();
    EXPECT_THAT(font, HasSubstr("#if LVGL_VERSION_MAJOR >= 8\nconst lv_font_t tiny = {\n"));
    EXPECT_THAT(font, HasSubstr("    .line_height = 4,"));
    EXPECT_THAT(font, HasSubstr("    .base_line = 1,"));
    EXPECT_THAT(font, HasSubstr("#if LVGL_VERSION_MAJOR == 8\n    .cache = &tiny_cache\n#endif\n"));
    EXPECT_THAT(font, Not(HasSubstr("LV_FONT_FMT_TXT_LARGE")));
    EXPECT_THAT(font, EndsWith("#endif /*#if TINY*/\n"));
}

} // namespace
} // namespace gbcode::font
