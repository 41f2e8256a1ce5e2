#include "font/CommandLine.h"

#include "cli/Error.h"
#include "cli/Help.h"
#include "cli/Localisation.h"
#include "cli/Options.h"
#include "core/AsciiDigits.h"
#include "font/sources/Hzk.h"
#include "font/writers/LvglGlyphs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace gbcode::font {

namespace {

using cli::FailArgument;
using cli::Substitute;
using cli::Tr;

constexpr int kSmallestSize = 8;
constexpr int kLargestSize = 64;

void ParseSize(Options& options, std::string_view argument, std::string_view value) {
    const std::size_t x = value.find('x');
    const std::optional<int> width =
        AsciiDigits::DecimalIn(value.substr(0, x), kSmallestSize, kLargestSize);
    const std::optional<int> height =
        x == std::string_view::npos
            ? width
            : AsciiDigits::DecimalIn(value.substr(x + 1), kSmallestSize, kLargestSize);
    if (!width || !height) {
        FailArgument(argument, N_("--size=N or --size=WxH, each 8 to 64"));
    }
    options.width = *width;
    options.height = *height;
}

// The keywords of C23 and C++23, alternative tokens and C's reserved spellings among them,
// each between blanks: no name of the output may be one.
constexpr std::string_view kKeywords =
    " _Alignas _Alignof _Atomic _BitInt _Bool _Complex _Decimal128 _Decimal32 _Decimal64 "
    "_Generic _Imaginary _Noreturn _Static_assert _Thread_local alignas alignof and and_eq "
    "asm auto bitand bitor bool break case catch char char16_t char32_t char8_t class "
    "co_await co_return co_yield compl concept const const_cast consteval constexpr "
    "constinit continue decltype default delete do double dynamic_cast else enum explicit "
    "export extern false float for friend goto if inline int long mutable namespace new "
    "noexcept not not_eq nullptr operator or or_eq private protected public register "
    "reinterpret_cast requires restrict return short signed sizeof static static_assert "
    "static_cast struct switch template this thread_local throw true try typedef typeid "
    "typename typeof typeof_unqual union unsigned using virtual void volatile wchar_t while "
    "xor xor_eq ";
// The names the LVGL format takes from LVGL's and the C library's headers, likewise.
constexpr std::string_view kLvglNames =
    " LVGL_VERSION_MAJOR LVGL_VERSION_MINOR LV_ATTRIBUTE_LARGE_CONST "
    "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY LV_FONT_FMT_TXT_LARGE LV_FONT_SUBPX_NONE "
    "LV_LVGL_H_INCLUDE_SIMPLE LV_VERSION_CHECK NULL lv_font_fmt_txt_cmap_t "
    "lv_font_fmt_txt_dsc_t lv_font_fmt_txt_glyph_cache_t lv_font_fmt_txt_glyph_dsc_t "
    "lv_font_get_bitmap_fmt_txt lv_font_get_glyph_dsc_fmt_txt lv_font_t uint16_t uint8_t ";

bool IsListed(std::string_view list, std::string_view name) {
    return list.find(' ' + std::string(name) + ' ') != std::string_view::npos;
}

// A C identifier that is neither a keyword nor a name the output takes from its headers;
// the names the output makes of it are longer (gbfont_glyphs, GBFONT_WIDTH, font_cmaps),
// each in its own way, so none of them can be it or another.
bool IsIdentifier(std::string_view name) {
    const auto isStart = [](char c) {
        return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return !name.empty() && isStart(name[0]) &&
           std::all_of(name.begin(), name.end(),
                       [&](char c) { return isStart(c) || AsciiDigits::IsDigit(c); }) &&
           !IsListed(kKeywords, name) && !IsListed(kLvglNames, name);
}

constexpr auto kFormats = cli::MakeChoices<Format>({
    {"c", Format::kC},
    {"bin", Format::kBin},
    {"text", Format::kText},
    {"bdf", Format::kBdf},
    {"image", Format::kImage},
    {"png", Format::kPng},
    {"lvgl", Format::kLvgl},
    {"lvgl-bin", Format::kLvglBin},
    {"u8g2", Format::kU8g2},
    {"u8g2-bin", Format::kU8g2Bin},
});
constexpr auto kScans = cli::MakeChoices<Scan>({
    {"rows", Scan::kRows},
    {"columns", Scan::kColumns},
    {"pages", Scan::kPages},
});
constexpr auto kBitOrders = cli::MakeChoices<BitOrder>({
    {"msb", BitOrder::kMsb},
    {"lsb", BitOrder::kLsb},
});
// Bits a dot.
constexpr auto kReaders =
    cli::MakeChoices<Reader>({{"gbfont", Reader::kGbfont}, {"lvgl", Reader::kLvgl}});
constexpr auto kBpps = cli::MakeChoices<int>({{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}});
constexpr auto kHintings = cli::MakeChoices<Hinting>({
    {"none", Hinting::kNone},
    {"light", Hinting::kLight},
    {"normal", Hinting::kNormal},
    {"auto", Hinting::kAuto},
});
// The areas of each set, first and last: GB2312's symbols, its two levels of
// ideographs, all of it; none for GBK's characters, which are no areas.
constexpr auto kSets = cli::MakeChoices<std::optional<std::pair<int, int>>>({
    {"symbols", std::pair{1, 9}},
    {"level1", std::pair{16, 55}},
    {"level2", std::pair{56, 87}},
    {"gb2312", std::pair{1, 87}},
    {"gbk", std::nullopt},
});
constexpr auto kCharsets = cli::MakeChoices<Charset::Set>({
    {"gb2312", Charset::kGb2312},
    {"gbk", Charset::kGbk},
    {"gb18030", Charset::kGb18030},
});
// Without --input-charset, each file's own (InputCharset::kDetect).
constexpr auto kInputCharsets = cli::MakeChoices<InputCharset>({
    {"utf-8", InputCharset::kUtf8},
    {"gb2312", InputCharset::kGb2312},
    {"gbk", InputCharset::kGbk},
});

// What options need of others, or exclude.
using cli::Rule;
constexpr std::string_view kImageFormat[] = {"image"};
constexpr std::string_view kLvglFormats[] = {"lvgl", "lvgl-bin"};
constexpr std::string_view kU8g2Formats[] = {"u8g2", "u8g2-bin"};
constexpr std::string_view kU8g2Format[] = {"u8g2"};
constexpr std::string_view kCompressedFormats[] = {"lvgl", "lvgl-bin", "image"};
constexpr std::string_view kOutput[] = {"output"};
constexpr Rule kCharsFromRules[] = {{.needs = "chars-from", .expected = N_("--chars-from too")}};
constexpr Rule kListFacesRules[] = {
    {.needs = "font", .expected = N_("--font=FILE too, whose faces it lists")}};
constexpr Rule kFaceRules[] = {
    {.needs = "font", .expected = N_("--font=FILE too, whose face it chooses")}};
constexpr Rule kAscRules[] = {{.needs = "hzk", .expected = N_("--hzk=FILE and --ascii too")},
                              {.needs = "ascii", .expected = N_("--hzk=FILE and --ascii too")}};
constexpr Rule kAllRules[] = {
    {.excludes = "chars-from", .expected = N_("no --chars-from and no --set with --all")},
    {.excludes = "set", .expected = N_("no --chars-from and no --set with --all")}};
constexpr Rule kLayoutRules[] = {
    {.excludes = "format",
     .words = kLvglFormats,
     .expected = N_("no --scan, --bit-order or --invert with --format=lvgl and lvgl-bin, "
                    "whose layout LVGL fixes")},
    {.excludes = "format",
     .words = kU8g2Formats,
     .expected = N_("no --scan, --bit-order or --invert with --format=u8g2 and u8g2-bin, "
                    "whose layout u8g2 fixes")}};
constexpr Rule kUnicodeIndexRules[] = {
    {.needs = "format", .words = kImageFormat, .expected = N_("--format=image with it")}};
constexpr Rule kCompressRules[] = {{.needs = "format",
                                    .words = kCompressedFormats,
                                    .expected = N_("--format=lvgl, lvgl-bin or image with it")}};
constexpr Rule kSplitRules[] = {
    {.needs = "format",
     .words = kU8g2Format,
     .expected = N_("--format=u8g2 too, whose C arrays have a limit; a u8g2-bin font has "
                    "none")}};
constexpr std::string_view kLevels[] = {"2", "4", "8"};
constexpr Rule kBppRules[] = {{.when = kLevels,
                               .excludes = "format",
                               .words = kU8g2Formats,
                               .expected = N_("1 bit a dot with --format=u8g2 and u8g2-bin")}};
constexpr Rule kReaderRules[] = {
    {.aloneBut = kOutput, .alone = true, .expected = N_("alone, or with -o FILE")}};

using Option = cli::Option<Options>;
using cli::Given;

void SetSource(Options& options, const Given& given, std::string Options::*path) {
    if (!options.fontPath.empty() || !options.hzkPath.empty()) {
        FailArgument(given.argument, N_("one of --font and --hzk, once"));
    }
    options.*path = given.value;
}

constexpr std::array kOptions = {
    Option{{.name = "font",
            .value = "FILE",
            .help = N_("glyphs from a font FreeType reads (TTF, OTF, PCF, BDF)"),
            .manual = N_("The glyphs of a font that FreeType reads: TrueType and "
                         "OpenType fonts and collections (the face --face chooses, by "
                         "default the one meant for simplified Chinese), PCF and BDF, "
                         "also gzip-compressed.")},
           [](Options& options, const Given& given) {
               SetSource(options, given, &Options::fontPath);
           }},
    Option{
        {.name = "hzk",
         .value = "FILE",
         .help = N_("glyphs from a file in GB2312 order, as HZK16"),
         .manual = N_("The glyphs of a file in GB2312 order, as HZK16: 94 glyphs an area "
                      "from its first area on, each glyph its rows of dots top to "
                      "bottom, each row padded to whole bytes, the first dot of a byte "
                      "in its highest bit. Its size must be a whole number of glyphs, "
                      "one at least, and no more than the areas up to 94 hold.")},
        [](Options& options, const Given& given) { SetSource(options, given, &Options::hzkPath); }},
    Option{{.name = "hzk-scan",
            .value = "SCAN",
            .help = N_("how the --hzk file is scanned: rows, columns, pages"),
            .manual = N_("How the --hzk file's glyphs are scanned, in the words of "
                         "--scan: rows (the default), columns or pages."),
            .words = kScans.words},
           [](Options& options, const Given& given) { options.hzkLayout.scan = kScans.Of(given); }},
    Option{{.name = "hzk-bit-order",
            .value = "ORDER",
            .help = N_("the --hzk file's first dot in a byte: msb or lsb"),
            .manual = N_("Where the --hzk file has the first dot of a byte, in the words "
                         "of --bit-order: msb (the default) or lsb."),
            .words = kBitOrders.words},
           [](Options& options, const Given& given) {
               options.hzkLayout.bitOrder = kBitOrders.Of(given);
           }},
    Option{{.name = "ascii",
            .help = N_("also the 95 printable ASCII characters, half as wide"),
            .manual = N_("Also the 95 printable ASCII characters, 0x20 to 0x7E, whatever "
                         "the texts use, in cells half as wide, after the others in the "
                         "same format (ASCII below).")},
           [](Options& options, const Given&) { options.ascii = true; }},
    Option{{.name = "asc",
            .value = "FILE",
            .help = N_("with --hzk, the file of the ASCII glyphs, as ASC16"),
            .manual = N_("With --hzk and --ascii, the file of the ASCII glyphs, as "
                         "ASC16: a glyph for each byte from 0, 128 or 256 of them, of "
                         "half the width of the --hzk file's, scanned as --hzk-scan and "
                         "--hzk-bit-order say."),
            .rules = kAscRules},
           [](Options& options, const Given& given) { options.ascPath = given.value; }},
    Option{{.name = "size",
            .value = "N",
            .help = N_("glyphs of N x N or W x H dots, 8 to 64 (default 16)"),
            .manual = N_("Glyphs of N × N dots, or of W × H with --size=WxH, each 8 to "
                         "64; 16 by default with --font.")},
           [](Options& options, const Given& given) {
               ParseSize(options, given.argument, given.value);
               options.sized = true;
           }},
    Option{{.name = "first-area",
            .value = "AA",
            .help = N_("the --hzk file's first area, 01 (default) or 16"),
            .manual = N_("The area the --hzk file starts with: 01, the default, or 16 as "
                         "in the 24-dot files that leave out the symbols. With --all, "
                         "also the first area written.")},
           [](Options& options, const Given& given) {
               const std::optional<int> area = AsciiDigits::DecimalIn(given.value, 1, kLastHzkArea);
               if (!area) {
                   FailArgument(given.argument, N_("--first-area=AA, an area 01 to 87"));
               }
               options.firstArea = *area;
               options.firstAreaGiven = true;
           }},
    Option{{.name = "chars-from",
            .value = "PATH",
            .help = N_("also the characters of a file or folder; repeatable"),
            .manual = N_("Also the characters of a file, or of every file under a folder "
                         "(see “The characters of a product” above); repeatable.")},
           [](Options& options, const Given& given) {
               options.files.paths.emplace_back(given.value);
           }},
    Option{{.name = "include",
            .value = "GLOB",
            .help = N_("under a --chars-from folder, only files matching GLOB"),
            .manual = N_("Under a --chars-from folder, only the files whose names match "
                         "the glob, as '*.c'; repeatable. Files named by --chars-from "
                         "itself are always read."),
            .rules = kCharsFromRules},
           [](Options& options, const Given& given) {
               options.files.includes.emplace_back(given.value);
           }},
    Option{{.name = "input-charset",
            .value = "CHARSET",
            .help = N_("every --chars-from file's set: utf-8, gb2312, gbk"),
            .manual = N_("The character set of every --chars-from file: utf-8, gb2312 or "
                         "gbk, instead of UTF-8 or GBK by file."),
            .words = kInputCharsets.words,
            .rules = kCharsFromRules},
           [](Options& options, const Given& given) {
               options.files.charset = kInputCharsets.Of(given);
           }},
    Option{{.name = "set",
            .value = "SET",
            .help = N_("also symbols, level1, level2, gb2312 or gbk; repeatable"),
            .manual = N_("Also the characters of a part of GB2312: symbols (areas 01–09, "
                         "682 characters), level1 (the level-1 ideographs, areas 16–55, "
                         "3755), level2 (areas 56–87, 3008) or gb2312 (all 7445); or gbk, all "
                         "21,886 of GBK's table, with --charset=gbk or gb18030 (see CHARACTER "
                         "SETS below); repeatable, and with texts and files."),
            .words = kSets.words},
           [](Options& options, const Given& given) {
               if (const auto& areas = kSets.Of(given)) {
                   options.sets.push_back(*areas);
               } else {
                   options.gbkSetArgument = given.argument;
               }
           }},
    Option{{.name = "charset",
            .value = "CHARSET",
            .help = N_("the characters and their codes: gb2312, gbk or gb18030"),
            .manual = N_("The characters glyphs are made for and the internal codes they "
                         "are found by: gb2312 (the default), gbk (the 21,886 of GBK's table, "
                         "as code page 936 has them) or gb18030 (GB 18030-2022: every "
                         "character, by its code of two or four bytes; the c and image "
                         "formats hold those of two); not with --format=bin and --all, whose "
                         "HZK layout is GB2312's (see CHARACTER SETS below)."),
            .words = kCharsets.words},
           [](Options& options, const Given& given) {
               options.charset = kCharsets.Of(given);
               options.charsetArgument = given.argument;
           }},
    Option{{.name = "all",
            .help = N_("every position of the areas, in order, 94 an area"),
            .manual = N_("Every position of the areas from --first-area to 87, instead "
                         "of a text (see above). Formats other than bin hold only the "
                         "characters."),
            .rules = kAllRules},
           [](Options& options, const Given&) { options.all = true; }},
    Option{{.name = "scan",
            .value = "SCAN",
            .help = N_("the bytes by rows (default), columns or pages"),
            .manual = N_("The bytes of the c and bin formats. rows (the default): each "
                         "row left to right, eight dots across a byte, each row padded "
                         "to whole bytes. columns: each column top to bottom, eight dots "
                         "down a byte, each column padded. pages: pages of eight rows, "
                         "top to bottom; in each, a byte of eight dots down each column, "
                         "left to right, as SSD1306 and ST7565 controllers take them; "
                         "the last page is padded."),
            .words = kScans.words,
            .rules = kLayoutRules},
           [](Options& options, const Given& given) { options.layout.scan = kScans.Of(given); }},
    Option{{.name = "bit-order",
            .value = "ORDER",
            .help = N_("a byte's first dot in its msb (default) or lsb"),
            .manual = N_("msb (the default): the first dot of a byte (the leftmost of a "
                         "row, the topmost of a column or page) in its highest bit. lsb: "
                         "in its lowest, as SSD1306 pages have it."),
            .words = kBitOrders.words,
            .rules = kLayoutRules},
           [](Options& options, const Given& given) {
               options.layout.bitOrder = kBitOrders.Of(given);
           }},
    Option{{.name = "invert",
            .help = N_("lit dots 0 and the others 1, in every format"),
            .manual = N_("Lit dots 0 and the others 1, in every format; padding bits "
                         "stay 0."),
            .rules = kLayoutRules},
           [](Options& options, const Given&) { options.layout.invert = true; }},
    Option{{.name = "format",
            .value = "FORMAT",
            .help = N_("c, bin, text, bdf, image, png, lvgl[-bin], u8g2[-bin]"),
            .manual = N_("c (the default): a C header, with an include guard, that any "
                         "number of a firmware's files include: the sizes as #defines, "
                         "and declarations of a const unsigned char array of the glyphs, "
                         "a sorted const unsigned short array of their internal codes "
                         "and a function PREFIX_glyph(code) that returns the glyph of a "
                         "code, or a null pointer. The data are defined, const so that "
                         "they stay in flash, in the one file that defines "
                         "PREFIX_DEFINE_DATA before it includes the header: a glyph a "
                         "line, commented with its character, area-position code and "
                         "internal code. The glyphs are in the order of their codes, so "
                         "that glyph i is that of code i, also found with bsearch(3). "
                         "With -o FILE.c, a pair: the declarations in FILE.h, which "
                         "FILE.c of the data includes. bin: the glyphs' bytes alone. "
                         "text: each glyph drawn with █ for a 1 bit and · for a 0 under "
                         "a line of its character, codes and code point, to see what a "
                         "display will show. bdf: a BDF 2.1 font of the glyphs, each "
                         "encoded by its Unicode code point, for tools such as u8g2's "
                         "bdfconv. image: a flash image for a firmware to read with "
                         "gbfont.h (see --reader and THE IMAGE below): a header, the "
                         "sorted internal codes and the glyphs in their order, in the "
                         "layout of --scan, --bit-order and --invert; with --all, no "
                         "codes but every position, as in an HZK file. png: a grey PNG "
                         "sheet of the glyphs to look at before flashing them: a grid of "
                         "cells 16 a row (with --all, an area a row, 94 cells), each the "
                         "glyph, its 1 bits black (levels of ink grey), each dot a "
                         "square of 64 divided by the glyph's larger side pixels "
                         "(rounded up, 2 at least) in a grey frame, and under it its "
                         "area-position code and internal code. A position with no "
                         "character is grey. lvgl and lvgl-bin: an LVGL font, as a C "
                         "file or as LVGL's binary font (LVGL FONTS below). u8g2 and "
                         "u8g2-bin: a u8g2 font, as a C file or its bytes alone (U8G2 "
                         "FONTS below)."),
            .words = kFormats.words},
           [](Options& options, const Given& given) { options.format = kFormats.Of(given); }},
    Option{{.name = "output",
            .shortName = 'o',
            .value = "FILE",
            .help = N_("write to FILE, whole or not at all (- stdout)"),
            .manual = N_("Write to FILE instead of standard output, in every format, by "
                         "the rules of OUTPUT FILES below; -o - is standard output.")},
           [](Options& options, const Given& given) {
               options.outputPath = given.value;
               options.outputArgument = given.argument;
           }},
    Option{{.name = "name",
            .value = "PREFIX",
            .help = N_("the prefix of the C names (default gbfont)"),
            .manual = N_("The prefix of the names of the C format, a C identifier: with "
                         "the default gbfont, gbfont_glyphs, gbfont_codes and "
                         "GBFONT_WIDTH, GBFONT_HEIGHT, GBFONT_GLYPH_BYTES, GBFONT_COUNT. "
                         "The name of the lvgl format's lv_font_t, and of the u8g2 "
                         "format's array.")},
           [](Options& options, const Given& given) {
               if (!IsIdentifier(given.value)) {
                   FailArgument(given.argument,
                                N_("--name=PREFIX, a C identifier that is no C or C++ keyword "
                                   "nor one of LVGL's names"));
               }
               options.name = given.value;
           }},
    Option{{.name = "compress",
            .help = N_("LVGL's compressed glyphs at --bpp 2 or 4; coded images"),
            .manual = N_("With --format=lvgl or lvgl-bin and --bpp=2 or 4, LVGL's "
                         "compressed glyphs, which LVGL draws when built with "
                         "LV_USE_FONT_COMPRESSED (LVGL FONTS below). With --format=image at "
                         "1 bit a dot, each glyph coded alone, which gbfont.h decodes (THE "
                         "IMAGE below)."),
            .rules = kCompressRules},
           [](Options& options, const Given&) { options.compress = true; }},
    Option{{.name = "split",
            .value = "BYTES",
            .help = N_("u8g2 fonts of at most BYTES bytes each (32K)"),
            .manual = N_("With --format=u8g2, fonts of at most BYTES bytes each, BYTES a "
                         "number of bytes or of K (1024 bytes: 32K), each over a range "
                         "of code points that the file's head names, NAME_1 the first "
                         "(U8G2 FONTS below)."),
            .rules = kSplitRules},
           [](Options& options, const Given& given) {
               std::string_view value = given.value;
               const bool kilo = !value.empty() && (value.back() == 'K' || value.back() == 'k');
               value.remove_suffix(kilo ? 1 : 0);
               const std::optional<std::uint64_t> bytes =
                   value.size() > 9 ? std::nullopt : AsciiDigits::DecimalValue(value, 999999999);
               if (!bytes || *bytes == 0) {
                   FailArgument(given.argument, N_("--split=BYTES, a number of bytes, or of K"));
               }
               options.split = static_cast<std::size_t>(*bytes) * (kilo ? 1024 : 1);
           }},
    Option{{.name = "unicode-index",
            .help = N_("with --format=image, a table of code points too"),
            .manual = N_("With --format=image, a table of the glyphs' Unicode code "
                         "points and their internal codes too, so that a firmware draws "
                         "UTF-8 text from the GB2312-ordered image."),
            .rules = kUnicodeIndexRules},
           [](Options& options, const Given&) { options.unicodeIndex = true; }},
    Option{{.name = "reader",
            .value = "HEADER",
            .help = N_("instead of glyphs, gbfont.h, the images' reader, or gbfont_lvgl.h"),
            .manual = N_("Instead of glyphs, gbfont.h (gbfont, the default): the reader of "
                         "the images of --format=image, one C99 header for a firmware "
                         "(also installed as /usr/share/gbcode-font/gbfont.h). It allocates "
                         "nothing and needs nothing of the C library beyond <stdint.h> and "
                         "<stddef.h>; it reads the image through a callback "
                         "read(context, offset, buffer, length) from wherever it lies "
                         "(SPI flash, an SD card, a file), never beyond the size it is "
                         "opened with. gbfont_open checks the header, the index and the "
                         "Unicode table (their CRC-32s, the index's order, every field's "
                         "range), gbfont_check the glyphs, reading them all once, "
                         "gbfont_glyph_by_code reads the glyph of an internal code, "
                         "decoding a coded one with a bounded stack, and "
                         "gbfont_glyph_by_utf8 that of the UTF-8 character a text starts "
                         "with, through the Unicode table. The header's own comment says "
                         "how to build it (static inline copies, or one copy with "
                         "GBFONT_IMPLEMENTATION), what each function returns, and lays "
                         "out the image. --reader=lvgl writes gbfont_lvgl.h instead (also "
                         "installed beside gbfont.h), an LVGL font (LVGL 8.3 and 9) on an "
                         "open image with a Unicode table: gbfont_lvgl_init fills an "
                         "lv_font_t whose glyphs stay in the image, read through gbfont.h "
                         "as LVGL draws them, so that a product keeps a few hundred bytes "
                         "and one glyph's buffer in RAM whatever the font's size."),
            .words = kReaders.words,
            .optionalValue = true,
            .rules = kReaderRules},
           [](Options& options, const Given& given) {
               options.reader = given.value.empty() ? Reader::kGbfont : kReaders.Of(given);
           }},
    Option{{.name = "face",
            .value = "N|NAME",
            .help = N_("the face of a collection, by its index or name"),
            .manual = N_("The face of a font collection (.ttc) by its index from 0 or "
                         "its name (\"Noto Sans CJK SC\"); by default the face meant for "
                         "simplified Chinese (FACES AND LEVELS below)."),
            .rules = kFaceRules},
           [](Options& options, const Given& given) { options.face = given.value; }},
    Option{{.name = "list-faces",
            .help = N_("the faces of the --font file, instead of glyphs"),
            .manual = N_("Instead of glyphs, the faces of the --font file, an index and "
                         "a name a line."),
            .rules = kListFacesRules},
           [](Options& options, const Given&) { options.listFaces = true; }},
    Option{{.name = "bpp",
            .value = "BITS",
            .help = N_("bits a dot: 1 (default), or 2, 4, 8 for levels of ink"),
            .manual = N_("Bits a dot: 1 (the default), or 2, 4 or 8 for levels of ink "
                         "from FreeType's anti-aliased rendering of outlines (FACES AND "
                         "LEVELS and BYTE LAYOUT below)."),
            .words = kBpps.words,
            .rules = kBppRules},
           [](Options& options, const Given& given) { options.layout.bits = kBpps.Of(given); }},
    Option{{.name = "hinting",
            .value = "HINTING",
            .help = N_("how outlines fit the dots: none, light, normal, auto"),
            .manual = N_("How outlines are fitted to the dots: none, light (the default "
                         "at 2, 4 and 8 bits), normal (the default at 1 bit) or auto "
                         "(FACES AND LEVELS below)."),
            .words = kHintings.words},
           [](Options& options, const Given& given) { options.hinting = kHintings.Of(given); }},
    cli::kHelpOption<Options>,
    cli::kVersionOption<Options>,
};

} // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    options.texts = cli::ParseArguments(arguments, kOptions, "gbcode-font", options);
    if (options.request != cli::Request::kRun || options.reader != Reader::kNone) {
        return options;
    }
    if (options.fontPath.empty() && options.hzkPath.empty()) {
        throw cli::Error(Tr("expected --font=FILE or --hzk=FILE, where the glyphs come from"));
    }
    if (options.all && !options.texts.empty()) {
        FailArgument(options.texts.front(), N_("no text with --all"));
    }
    if (options.charset != Charset::kGb2312 && (options.all || options.format == Format::kBin)) {
        FailArgument(options.charsetArgument,
                     N_("gb2312 with --format=bin and --all, whose HZK layout holds GB2312's "
                        "areas alone"));
    }
    if (!options.gbkSetArgument.empty() && options.charset == Charset::kGb2312) {
        FailArgument(options.gbkSetArgument, N_("--charset=gbk or gb18030 too, which hold "
                                                "GBK's characters"));
    }
    if (options.ascii && !options.hzkPath.empty() && options.ascPath.empty()) {
        FailArgument("--ascii", N_("--asc=FILE too with --hzk, whose file has no ASCII glyphs"));
    }
    // -o - is standard output, beside which no file goes.
    if (options.ascii && (options.format == Format::kBin || options.format == Format::kImage) &&
        (options.outputPath.empty() || options.outputPath == "-")) {
        FailArgument("--ascii", N_("-o FILE too with --format=bin and image, beside which the "
                                   "file of the ASCII glyphs goes"));
    }
    const bool image = options.format == Format::kImage;
    if (options.compress && image && options.layout.bits != 1) {
        FailArgument("--compress", N_("--bpp=1 with --format=image, whose glyphs are coded at 1 "
                                      "bit a dot"));
    }
    if (options.compress && !image && !LvglDecompresses(options.layout.bits)) {
        FailArgument("--compress", N_("--bpp=2 or 4 with it: LVGL 9 decompresses no glyphs of "
                                      "1 or 8 bits a dot"));
    }
    return options;
}

namespace {

constexpr cli::ExitStatusText kExitStatuses[] = {
    {cli::ExitStatus::kSuccess, N_("every glyph written whole"),
     N_("Every character had its glyph, whole.")},
    {cli::ExitStatus::kNotFound, N_("something left out or cut, named"),
     N_("A character is outside GB2312 (or the set of --charset), or the source has no "
        "glyph for it, or its code has four bytes where the format holds two: each such "
        "character is named on standard error and left out, the others written (with "
        "--all its glyph is empty). Or a glyph's ink reaches beyond the cell: it is named "
        "with the rows and columns lost, and written with the rest of its dots. Or a file "
        "under a --chars-from folder cannot be read: it is named, and the others are read. "
        "Or a file is neither UTF-8 nor GBK, or a file named by --chars-from is binary, or "
        "an --include glob matches no file: each is named and left out, the others read.")},
    {cli::ExitStatus::kError, N_("bad input, nothing written"),
     N_("Bad input: an unknown option, a size out of range, a font FreeType cannot open or "
        "that has neither outlines nor a strike of the size, an unreadable or mis-sized "
        "--hzk file, invalid UTF-8 in an argument or on standard input (named as "
        "LINE:COLUMN), a --chars-from path that cannot be read or, with --input-charset, a "
        "file of it that is no text in that set (named as FILE:LINE:COLUMN). One line on "
        "standard error names it, and nothing is written on standard output, nor to the -o "
        "file.")},
    {cli::ExitStatus::kInternalError, N_("an internal error, to report"),
     N_("An internal error of the program itself, named on standard error; please report "
        "it.")},
};

constexpr cli::ProgramText kProgram{
    .name = "gbcode-font",
    .usage = N_("--font=FILE|--hzk=FILE [OPTION...] [TEXT...]\n"
                "--reader [-o FILE]\n"),
    .summary =
        N_("Makes the dot-matrix glyphs (字模) of the GB2312 (or --charset) characters of\n"
           "TEXT, --chars-from and --set, or of standard input; man gbcode-font says more.\n"),
    .exitStatuses = kExitStatuses,
};

} // namespace

std::string HelpText() {
    return cli::HelpText(kProgram, cli::DescriptionsOf(kOptions));
}

cli::ManPageParts ManPage() {
    return cli::ManPageOf(kProgram, cli::DescriptionsOf(kOptions));
}

} // namespace gbcode::font
