#include "font/writers/GlyphWriter.h"
#include "font/writers/LvglGlyphs.h"

#include "core/AsciiDigits.h"
#include "core/LatinCase.h"
#include "core/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace gbcode::font {

namespace {

// LVGL's glyph descriptions hold the bitmap's index in 20 bits, the advance in 12, the
// box in 8 and the offsets in signed 8, unless it is built with LV_FONT_FMT_TXT_LARGE.
constexpr std::size_t kSmallBitmapBytes = std::size_t{1} << 20;
constexpr int kSmallAdvance16 = 4096;

// The most code points a map covers: its length is 16 bits.
constexpr char32_t kMostInMap = 0xFFFF;

// LVGL's: the name in capitals, as LV_FONT_MONTSERRAT_14 enables lv_font_montserrat_14;
// for a name without a small letter, which that would be, the capitals and _ENABLED.
std::string EnablingMacro(const std::string& name) {
    const std::string upper = LatinCase::ToUpper(name);
    return upper == name ? upper + "_ENABLED" : upper;
}

// "U+554A \"啊\"", the glyph's comment, the character quoted as lv_font_conv quotes it.
std::string Named(char32_t codePoint) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X \"", static_cast<unsigned>(codePoint));
    std::string text = hex;
    if (codePoint == U'"' || codePoint == U'\\') {
        text += '\\';
    }
    Utf8::Append(text, codePoint);
    return text + '"';
}

// A C file of LVGL's plain text font format (lv_font_fmt_txt), for LVGL 8 and 9 alike,
// as lv_font_conv makes them: each glyph's dots, the box of its ink, a row after row
// of bits a dot, the first dot in the highest bits, with no compression; a glyph
// description of each (its place in the bitmaps, advance, box and offsets); a sparse
// map of code points to glyphs; no kerning. Glyphs are written in the order of their
// code points, which the map needs.
class LvglWriter : public GlyphWriter {
public:
    LvglWriter(const Glyphs& glyphs, cli::Output& out) : glyphs_(glyphs), out_(out) {}

    void Begin(std::size_t count) override;
    void Write(const WrittenGlyph& glyph) override;
    void End() override;
    std::string Notice() const override { return needsLarge_ ? LvglLargeNotice() : ""; }

private:
    struct Description {
        char32_t codePoint;
        std::size_t bitmapIndex;
        int advance16;
        int width;
        int height;
        int left;
        int bottom;
    };

    Glyphs glyphs_;
    cli::Output& out_;
    std::vector<Description> descriptions_;
    std::size_t bitmapBytes_ = 0;
    std::vector<unsigned char> bytes_; // one glyph's
    bool needsLarge_ = false;
};

void LvglWriter::Begin(std::size_t) {
    const std::string upper = EnablingMacro(glyphs_.name);
    out_.Append("/*******************************************************************************\n"
                " * Size: " +
                std::to_string(glyphs_.height) +
                " px\n * Bpp: " + std::to_string(glyphs_.layout.bits) +
                "\n"
                " * GB2312 glyphs made by gbcode-font, LVGL's plain text font format, " +
                (glyphs_.compress ? std::string("compressed\n * (LV_USE_FONT_COMPRESSED),")
                                  : std::string("no\n * compression,")) +
                " no kerning.\n"
                " ******************************************************************************/\n"
                "\n"
                "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n"
                "#include \"lvgl.h\"\n"
                "#else\n"
                "#include \"lvgl/lvgl.h\"\n"
                "#endif\n"
                "\n"
                "#ifndef " +
                upper + "\n#define " + upper + " 1\n#endif\n\n#if " + upper +
                "\n"
                "\n"
                "/*-----------------\n"
                " *    BITMAPS\n"
                " *----------------*/\n"
                "\n"
                "/*Store the image of the glyphs*/\n"
                "static LV_ATTRIBUTE_LARGE_CONST const uint8_t " +
                glyphs_.name + "_glyph_bitmap[] = {\n");
}

void LvglWriter::Write(const WrittenGlyph& glyph) {
    const Character& character = *glyph.character;
    const Bitmap& ink = glyph.bitmap;
    // The dots one after the other, rows unpadded, the glyph padded to a whole byte.
    bytes_ = LvglDots(ink, glyphs_.compress).Bytes();
    // Each byte followed by a comma, which C allows after the last.
    std::string text =
        (descriptions_.empty() ? "    /* " : "\n\n    /* ") + Named(character.codePoint) + " */";
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        text += i % 8 == 0 ? "\n    " : " ";
        text += "0x";
        AsciiDigits::AppendHex(text, bytes_[i], 2);
        text += ',';
    }
    out_.Append(text);
    descriptions_.push_back({character.codePoint, bitmapBytes_, glyph.advance16, ink.Width(),
                             ink.Height(), glyph.left, glyph.bottom});
    bitmapBytes_ += bytes_.size();
}

void LvglWriter::End() {
    std::string text;
    if (bitmapBytes_ == 0) {
        // C has no empty array.
        text += "\n    0x00";
    }
    text += "\n};\n"
            "\n"
            "\n"
            "/*---------------------\n"
            " *  GLYPH DESCRIPTION\n"
            " *--------------------*/\n"
            "\n"
            "static const lv_font_fmt_txt_glyph_dsc_t " +
            glyphs_.name +
            "_glyph_dsc[] = {\n"
            "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} "
            "/* id = 0 reserved */";
    bool large = bitmapBytes_ > kSmallBitmapBytes;
    for (const Description& d : descriptions_) {
        text += ",\n    {.bitmap_index = " + std::to_string(d.bitmapIndex) +
                ", .adv_w = " + std::to_string(d.advance16) +
                ", .box_w = " + std::to_string(d.width) + ", .box_h = " + std::to_string(d.height) +
                ", .ofs_x = " + std::to_string(d.left) + ", .ofs_y = " + std::to_string(d.bottom) +
                "}";
        large = large || d.advance16 >= kSmallAdvance16 || d.width > 255 || d.height > 255 ||
                std::abs(d.left) > 127 || std::abs(d.bottom) > 127;
    }
    text += "\n};\n"
            "\n"
            "/*---------------------\n"
            " *  CHARACTER MAPPING\n"
            " *--------------------*/\n"
            "\n";
    // Maps of code points in order, each over at most kMostInMap of them from its first.
    std::vector<std::pair<std::size_t, std::size_t>> maps; // first glyph, glyphs
    for (std::size_t i = 0; i < descriptions_.size(); ++i) {
        if (maps.empty() ||
            descriptions_[i].codePoint - descriptions_[maps.back().first].codePoint >= kMostInMap) {
            maps.emplace_back(i, 0);
        }
        ++maps.back().second;
    }
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const auto [first, count] = maps[m];
        const char32_t start = descriptions_[first].codePoint;
        text += "static const uint16_t " + glyphs_.name + "_unicode_list_" + std::to_string(m) +
                "[] = {\n";
        for (std::size_t i = 0; i < count; ++i) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%x",
                          static_cast<unsigned>(descriptions_[first + i].codePoint - start));
            text += (i == 0 ? "    " : i % 8 == 0 ? ",\n    " : ", ") + std::string(hex);
        }
        text += "\n};\n\n";
    }
    text += "/*Collect the unicode lists and glyph_id offsets*/\n"
            "static const lv_font_fmt_txt_cmap_t " +
            glyphs_.name +
            "_cmaps[] =\n"
            "{\n";
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const auto [first, count] = maps[m];
        const char32_t start = descriptions_[first].codePoint;
        const char32_t last = descriptions_[first + count - 1].codePoint;
        text += std::string(m == 0 ? "" : ",\n") +
                "    {\n        .range_start = " + std::to_string(start) +
                ", .range_length = " + std::to_string(last - start + 1) +
                ", .glyph_id_start = " + std::to_string(first + 1) +
                ",\n        .unicode_list = " + glyphs_.name + "_unicode_list_" +
                std::to_string(m) +
                ", .glyph_id_ofs_list = NULL, .list_length = " + std::to_string(count) +
                ", .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY\n    }";
    }
    if (maps.empty()) {
        // C has no empty array; a map of no code points.
        text += "    {.range_start = 0, .range_length = 0, .glyph_id_start = 0,\n"
                "     .unicode_list = NULL, .glyph_id_ofs_list = NULL, .list_length = 0,\n"
                "     .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY}";
    }
    const std::string descent = std::to_string(glyphs_.height - glyphs_.ascent);
    text += "\n};\n"
            "\n"
            "\n"
            "/*--------------------\n"
            " *  ALL CUSTOM DATA\n"
            " *--------------------*/\n"
            "\n"
            "#if LVGL_VERSION_MAJOR == 8\n"
            "/*Store all the custom data of the font*/\n"
            "static  lv_font_fmt_txt_glyph_cache_t " +
            glyphs_.name +
            "_cache;\n"
            "#endif\n"
            "\n"
            "#if LVGL_VERSION_MAJOR >= 8\n"
            "static const lv_font_fmt_txt_dsc_t " +
            glyphs_.name +
            "_font_dsc = {\n"
            "#else\n"
            "static lv_font_fmt_txt_dsc_t " +
            glyphs_.name +
            "_font_dsc = {\n"
            "#endif\n"
            "    .glyph_bitmap = " +
            glyphs_.name +
            "_glyph_bitmap,\n"
            "    .glyph_dsc = " +
            glyphs_.name +
            "_glyph_dsc,\n"
            "    .cmaps = " +
            glyphs_.name +
            "_cmaps,\n"
            "    .kern_dsc = NULL,\n"
            "    .kern_scale = 0,\n"
            "    .cmap_num = " +
            std::to_string(maps.size()) +
            ",\n"
            "    .bpp = " +
            std::to_string(glyphs_.layout.bits) +
            ",\n"
            "    .kern_classes = 0,\n"
            "    .bitmap_format = " +
            std::string(glyphs_.compress ? "1" : "0") +
            ",\n"
            "#if LVGL_VERSION_MAJOR == 8\n"
            "    .cache = &" +
            glyphs_.name +
            "_cache\n"
            "#endif\n"
            "};\n"
            "\n"
            "\n"
            "/*-----------------\n"
            " *  PUBLIC FONT\n"
            " *----------------*/\n"
            "\n"
            "/*Initialize a public general font descriptor*/\n"
            "#if LVGL_VERSION_MAJOR >= 8\n"
            "const lv_font_t " +
            glyphs_.name +
            " = {\n"
            "#else\n"
            "lv_font_t " +
            glyphs_.name +
            " = {\n"
            "#endif\n"
            "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,    /*Function pointer to get "
            "glyph's data*/\n"
            "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,    /*Function pointer to get "
            "glyph's bitmap*/\n"
            "    .line_height = " +
            std::to_string(glyphs_.height) +
            ",          /*The cell's height*/\n"
            "    .base_line = " +
            descent +
            ",             /*Baseline measured from the bottom of the line*/\n"
            "#if !(LVGL_VERSION_MAJOR == 6 && LVGL_VERSION_MINOR == 0)\n"
            "    .subpx = LV_FONT_SUBPX_NONE,\n"
            "#endif\n"
            "#if LV_VERSION_CHECK(7, 4, 0) || LVGL_VERSION_MAJOR >= 8\n"
            "    .underline_position = -1,\n"
            "    .underline_thickness = 1,\n"
            "#endif\n"
            "    .dsc = &" +
            glyphs_.name +
            "_font_dsc,          /*The custom font data. Will be accessed by "
            "`get_glyph_bitmap/dsc` */\n"
            "#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9\n"
            "    .fallback = NULL,\n"
            "#endif\n"
            "    .user_data = NULL,\n"
            "};\n"
            "\n";
    needsLarge_ = large;
    if (large) {
        text += "#if (LV_FONT_FMT_TXT_LARGE == 0)\n"
                "#  error \"Glyphs too large for LVGL's plain text font format: enable "
                "LV_FONT_FMT_TXT_LARGE in lv_conf.h\"\n"
                "#endif\n"
                "\n";
    }
    if (glyphs_.layout.bits == 8) {
        text += "#if LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR < 3\n"
                "#  error \"LVGL 9.0 to 9.2 draw no glyphs of 8 bits a dot: LVGL 9.3 on do\"\n"
                "#endif\n"
                "\n";
    }
    text += "#endif /*#if " + EnablingMacro(glyphs_.name) + "*/\n";
    out_.Append(text);
}

} // namespace

std::unique_ptr<GlyphWriter> MakeLvglWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<LvglWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
