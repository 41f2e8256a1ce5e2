#include "font/writers/GlyphWriter.h"
#include "font/writers/LvglGlyphs.h"

#include "cli/Localisation.h"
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

// The file's head, up to the opening of the bitmaps' array: {1} the size, {2} the bits a
// dot, {3} the compression, {4} the enabling macro, {5} the name, {6} the character set.
constexpr std::string_view kHead =
    R"(/*******************************************************************************
 * Size: {1} px
 * Bpp: {2}
 * {6} glyphs made by gbcode-font, LVGL's plain text font format, {3} no kerning.
 ******************************************************************************/

#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

#ifndef {4}
#define {4} 1
#endif

#if {4}

/*-----------------
 *    BITMAPS
 *----------------*/

/*Store the image of the glyphs*/
static LV_ATTRIBUTE_LARGE_CONST const uint8_t {5}_glyph_bitmap[] = {
)";

// From the bitmaps' end to the first glyph description: {1} the name.
constexpr std::string_view kDescriptions = R"(
};


/*---------------------
 *  GLYPH DESCRIPTION
 *--------------------*/

static const lv_font_fmt_txt_glyph_dsc_t {1}_glyph_dsc[] = {
    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* id = 0 reserved */)";

// A glyph's description: {1} its bitmap's index, {2} advance, {3} {4} box, {5} {6} offsets.
constexpr std::string_view kDescription = R"(,
    {.bitmap_index = {1}, .adv_w = {2}, .box_w = {3}, .box_h = {4}, .ofs_x = {5}, .ofs_y = {6}})";

constexpr std::string_view kMapsHead = R"(
};

/*---------------------
 *  CHARACTER MAPPING
 *--------------------*/

)";

// A map's entry: {1} its first code point, {2} the code points it spans, {3} the first
// glyph's id, {4} the name, {5} the map's number, {6} the glyphs it has.
constexpr std::string_view kMap = R"(    {
        .range_start = {1}, .range_length = {2}, .glyph_id_start = {3},
        .unicode_list = {4}_unicode_list_{5}, .glyph_id_ofs_list = NULL, .list_length = {6}, .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY
    })";

// C has no empty array: a map of no code points.
constexpr std::string_view kNoMap =
    R"(    {.range_start = 0, .range_length = 0, .glyph_id_start = 0,
     .unicode_list = NULL, .glyph_id_ofs_list = NULL, .list_length = 0,
     .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY})";

// From the maps' end to the file's: {1} the name, {2} the maps, {3} the bits a dot,
// {4} the bitmap format, {5} the line's height, {6} the base line.
constexpr std::string_view kFontTail = R"(
};


/*--------------------
 *  ALL CUSTOM DATA
 *--------------------*/

#if LVGL_VERSION_MAJOR == 8
/*Store all the custom data of the font*/
static  lv_font_fmt_txt_glyph_cache_t {1}_cache;
#endif

#if LVGL_VERSION_MAJOR >= 8
static const lv_font_fmt_txt_dsc_t {1}_font_dsc = {
#else
static lv_font_fmt_txt_dsc_t {1}_font_dsc = {
#endif
    .glyph_bitmap = {1}_glyph_bitmap,
    .glyph_dsc = {1}_glyph_dsc,
    .cmaps = {1}_cmaps,
    .kern_dsc = NULL,
    .kern_scale = 0,
    .cmap_num = {2},
    .bpp = {3},
    .kern_classes = 0,
    .bitmap_format = {4},
#if LVGL_VERSION_MAJOR == 8
    .cache = &{1}_cache
#endif
};


/*-----------------
 *  PUBLIC FONT
 *----------------*/

/*Initialize a public general font descriptor*/
#if LVGL_VERSION_MAJOR >= 8
const lv_font_t {1} = {
#else
lv_font_t {1} = {
#endif
    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,    /*Function pointer to get glyph's data*/
    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,    /*Function pointer to get glyph's bitmap*/
    .line_height = {5},          /*The cell's height*/
    .base_line = {6},             /*Baseline measured from the bottom of the line*/
#if !(LVGL_VERSION_MAJOR == 6 && LVGL_VERSION_MINOR == 0)
    .subpx = LV_FONT_SUBPX_NONE,
#endif
#if LV_VERSION_CHECK(7, 4, 0) || LVGL_VERSION_MAJOR >= 8
    .underline_position = -1,
    .underline_thickness = 1,
#endif
    .dsc = &{1}_font_dsc,          /*The custom font data. Will be accessed by `get_glyph_bitmap/dsc` */
#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9
    .fallback = NULL,
#endif
    .user_data = NULL,
};

)";

constexpr std::string_view kNeedsLarge = R"(#if (LV_FONT_FMT_TXT_LARGE == 0)
#  error "Glyphs too large for LVGL's plain text font format: enable LV_FONT_FMT_TXT_LARGE in lv_conf.h"
#endif

)";

constexpr std::string_view kNeedsLvgl93 = R"(#if LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR < 3
#  error "LVGL 9.0 to 9.2 draw no glyphs of 8 bits a dot: LVGL 9.3 on do"
#endif

)";

void LvglWriter::Begin(std::size_t) {
    out_.Append(cli::Substitute(
        kHead,
        {std::to_string(glyphs_.height), std::to_string(glyphs_.layout.bits),
         glyphs_.compress ? "compressed\n * (LV_USE_FONT_COMPRESSED)," : "no\n * compression,",
         EnablingMacro(glyphs_.name), glyphs_.name, std::string(glyphs_.charset.Name())}));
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
    const auto number = [](auto n) { return std::to_string(n); };
    std::string text;
    if (bitmapBytes_ == 0) {
        // C has no empty array.
        text += "\n    0x00";
    }
    text += cli::Substitute(kDescriptions, {glyphs_.name});
    bool large = bitmapBytes_ > kSmallBitmapBytes;
    for (const Description& d : descriptions_) {
        text += cli::Substitute(kDescription,
                                {number(d.bitmapIndex), number(d.advance16), number(d.width),
                                 number(d.height), number(d.left), number(d.bottom)});
        large = large || d.advance16 >= kSmallAdvance16 || d.width > 255 || d.height > 255 ||
                std::abs(d.left) > 127 || std::abs(d.bottom) > 127;
    }
    text += kMapsHead;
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
        text += "static const uint16_t " + glyphs_.name + "_unicode_list_" + number(m) + "[] = {\n";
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
            glyphs_.name + "_cmaps[] =\n{\n";
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const auto [first, count] = maps[m];
        const char32_t start = descriptions_[first].codePoint;
        const char32_t last = descriptions_[first + count - 1].codePoint;
        text += m == 0 ? "" : ",\n";
        text += cli::Substitute(kMap, {number(start), number(last - start + 1), number(first + 1),
                                       glyphs_.name, number(m), number(count)});
    }
    if (maps.empty()) {
        text += kNoMap;
    }
    text +=
        cli::Substitute(kFontTail, {glyphs_.name, number(maps.size()), number(glyphs_.layout.bits),
                                    glyphs_.compress ? "1" : "0", number(glyphs_.height),
                                    number(glyphs_.height - glyphs_.ascent)});
    needsLarge_ = large;
    if (large) {
        text += kNeedsLarge;
    }
    if (glyphs_.layout.bits == 8) {
        text += kNeedsLvgl93;
    }
    text += "#endif /*#if " + EnablingMacro(glyphs_.name) + "*/\n";
    out_.Append(text);
}

} // namespace

std::unique_ptr<GlyphWriter> MakeLvglWriter(const Glyphs& glyphs, const Outputs& outputs) {
    return std::make_unique<LvglWriter>(glyphs, outputs.out);
}

} // namespace gbcode::font
