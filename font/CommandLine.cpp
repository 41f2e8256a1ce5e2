#include "font/CommandLine.h"

#include "cli/Error.h"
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

// A decimal number within [low, high], leading zeros allowed, or nullopt.
std::optional<int> Number(std::string_view text, int low, int high) {
    const std::optional<std::uint64_t> value =
        AsciiDigits::DecimalValue(text, static_cast<std::uint64_t>(high));
    if (!value || *value < static_cast<std::uint64_t>(low)) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

void ParseSize(Options& options, std::string_view argument, std::string_view value) {
    const std::size_t x = value.find('x');
    const std::optional<int> width = Number(value.substr(0, x), kSmallestSize, kLargestSize);
    const std::optional<int> height =
        x == std::string_view::npos ? width
                                    : Number(value.substr(x + 1), kSmallestSize, kLargestSize);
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
constexpr auto kBpps = cli::MakeChoices<int>({{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}});
constexpr auto kHintings = cli::MakeChoices<Hinting>({
    {"none", Hinting::kNone},
    {"light", Hinting::kLight},
    {"normal", Hinting::kNormal},
    {"auto", Hinting::kAuto},
});
// The areas of each set, first and last: GB2312's symbols, its two levels of
// ideographs, all of it.
constexpr auto kSets = cli::MakeChoices<std::pair<int, int>>({
    {"symbols", {1, 9}},
    {"level1", {16, 55}},
    {"level2", {56, 87}},
    {"gb2312", {1, 87}},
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
                                    .words = kLvglFormats,
                                    .expected = N_("--format=lvgl or lvgl-bin with it")}};
constexpr Rule kSplitRules[] = {
    {.needs = "format",
     .words = kU8g2Format,
     .expected = N_("--format=u8g2 too, whose C arrays have a limit; a u8g2-bin font has "
                    "none")}};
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
            .help = N_("the glyphs of a font FreeType reads (TrueType, OpenType,\n"
                       "PCF, BDF; gzip-compressed too): its bitmap strike of the\n"
                       "size if it has one, else its outlines, centred on the cell")},
           [](Options& options, const Given& given) {
               SetSource(options, given, &Options::fontPath);
           }},
    Option{
        {.name = "hzk",
         .value = "FILE",
         .help = N_("the glyphs of a file in GB2312 order, as HZK16: 94 an area,\n"
                    "each its rows of dots padded to whole bytes, the first dot\n"
                    "of a byte in its highest bit")},
        [](Options& options, const Given& given) { SetSource(options, given, &Options::hzkPath); }},
    Option{{.name = "hzk-scan",
            .value = "SCAN",
            .help = N_("how the --hzk file's glyphs are scanned, as with --scan:\n"
                       "rows (the default), columns, as many 24-dot files are, or\n"
                       "pages"),
            .words = kScans.words},
           [](Options& options, const Given& given) { options.hzkLayout.scan = kScans.Of(given); }},
    Option{{.name = "hzk-bit-order",
            .value = "ORDER",
            .help = N_("where the --hzk file has the first dot of a byte, as with\n"
                       "--bit-order: msb (the default) or lsb"),
            .words = kBitOrders.words},
           [](Options& options, const Given& given) {
               options.hzkLayout.bitOrder = kBitOrders.Of(given);
           }},
    Option{{.name = "ascii",
            .help = N_("also the printable ASCII characters, 0x20 to 0x7E, all 95,\n"
                       "in cells half as wide (8 x 16 beside 16 x 16), after the\n"
                       "others in the same format: the c format's PREFIX_ascii_glyphs\n"
                       "(indexed by the code - 0x20), bin's ASC file, ASCH for\n"
                       "height H, beside -o FILE (256 glyphs by their byte, as ASC16\n"
                       "beside HZK16), image's an image of their own, FILE-ascii.EXT,\n"
                       "more glyphs in text, bdf and lvgl, rows of cells in png")},
           [](Options& options, const Given&) { options.ascii = true; }},
    Option{{.name = "asc",
            .value = "FILE",
            .help = N_("with --hzk and --ascii, the file of the ASCII glyphs, as\n"
                       "ASC16: a glyph for each byte, 128 or 256 of them, of half\n"
                       "the width of the --hzk file's, scanned as it is"),
            .rules = kAscRules},
           [](Options& options, const Given& given) { options.ascPath = given.value; }},
    Option{{.name = "size",
            .value = "N",
            .help = N_("glyphs of N x N dots, or of W x H with --size=WxH, each 8\n"
                       "to 64 (16 by default with --font)")},
           [](Options& options, const Given& given) {
               ParseSize(options, given.argument, given.value);
               options.sized = true;
           }},
    Option{{.name = "first-area",
            .value = "AA",
            .help = N_("the area the --hzk file starts with, 01 (the default) or 16\n"
                       "as in the 24-dot files without the symbols; with --all,\n"
                       "the first area written")},
           [](Options& options, const Given& given) {
               const std::optional<int> area = Number(given.value, 1, kLastHzkArea);
               if (!area) {
                   FailArgument(given.argument, N_("--first-area=AA, an area 01 to 87"));
               }
               options.firstArea = *area;
               options.firstAreaGiven = true;
           }},
    Option{{.name = "chars-from",
            .value = "PATH",
            .help = N_("also the characters of a file, or of every file under a\n"
                       "folder, in UTF-8 or, for a file that is not, GBK (said on\n"
                       "standard error); of C and C++ sources (.c .h .cpp .hpp .cc\n"
                       ".ino) those of the string and character literals only;\n"
                       "repeatable")},
           [](Options& options, const Given& given) {
               options.files.paths.emplace_back(given.value);
           }},
    Option{{.name = "include",
            .value = "GLOB",
            .help = N_("under a --chars-from folder, only the files whose names\n"
                       "match GLOB, as '*.c'; repeatable"),
            .rules = kCharsFromRules},
           [](Options& options, const Given& given) {
               options.files.includes.emplace_back(given.value);
           }},
    Option{{.name = "input-charset",
            .value = "CHARSET",
            .help = N_("the --chars-from files' character set, every file's:\n"
                       "utf-8, gb2312 or gbk"),
            .words = kInputCharsets.words,
            .rules = kCharsFromRules},
           [](Options& options, const Given& given) {
               options.files.charset = kInputCharsets.Of(given);
           }},
    Option{{.name = "set",
            .value = "SET",
            .help = N_("also the characters of a part of GB2312: symbols (areas\n"
                       "01-09, 682), level1 (the level-1 ideographs, areas 16-55,\n"
                       "3755), level2 (areas 56-87, 3008) or gb2312 (all 7445);\n"
                       "repeatable"),
            .words = kSets.words},
           [](Options& options, const Given& given) { options.sets.push_back(kSets.Of(given)); }},
    Option{{.name = "all",
            .help = N_("instead of a text, every position of the areas from\n"
                       "--first-area to 87 in order, 94 an area, an empty glyph\n"
                       "where there is no character: with --format=bin, an HZK file"),
            .rules = kAllRules},
           [](Options& options, const Given&) { options.all = true; }},
    Option{{.name = "scan",
            .value = "SCAN",
            .help = N_("the bytes of the c and bin formats: rows (each row left to\n"
                       "right, 8 dots across a byte; the default), columns (each\n"
                       "column top to bottom, 8 dots down a byte) or pages (pages\n"
                       "of 8 rows, in each a byte of 8 dots down each column, left\n"
                       "to right, as SSD1306 and ST7565 take them)"),
            .words = kScans.words,
            .rules = kLayoutRules},
           [](Options& options, const Given& given) { options.layout.scan = kScans.Of(given); }},
    Option{{.name = "bit-order",
            .value = "ORDER",
            .help = N_("msb (the first dot of a byte in its highest bit; the\n"
                       "default) or lsb (in its lowest, as SSD1306 pages have it)"),
            .words = kBitOrders.words,
            .rules = kLayoutRules},
           [](Options& options, const Given& given) {
               options.layout.bitOrder = kBitOrders.Of(given);
           }},
    Option{{.name = "invert",
            .help = N_("lit dots 0 and the others 1, in every format"),
            .rules = kLayoutRules},
           [](Options& options, const Given&) { options.layout.invert = true; }},
    Option{{.name = "format",
            .value = "FORMAT",
            .help = N_("c (a C header of the glyphs in the order of their internal\n"
                       "codes, a sorted array of the codes and a function that finds\n"
                       "a glyph; the default), bin (the bytes alone), text (each\n"
                       "glyph drawn with █ for a 1 bit and · under its codes; with\n"
                       "--bpp, levels with ░▒▓█), bdf (a BDF font of the glyphs),\n"
                       "image (a flash image: a header, the sorted codes and the\n"
                       "glyphs, as gbfont.h reads it), png (a sheet of the glyphs,\n"
                       "each under its codes), lvgl (a C file of an LVGL 8 or 9\n"
                       "font, lv_font_fmt_txt, each glyph cropped to its ink, named\n"
                       "by --name, in LVGL's own layout), lvgl-bin (the same\n"
                       "glyphs as LVGL's binary font, for lv_font_load in LVGL 8\n"
                       "and lv_binfont_create in LVGL 9), u8g2 (a C file of a u8g2\n"
                       "font for u8g2_SetFont, as bdfconv writes it, named by --name,\n"
                       "each glyph cropped to its ink, 1 bit a dot) or u8g2-bin (the\n"
                       "same font's bytes alone, for a font loaded at run time)"),
            .words = kFormats.words},
           [](Options& options, const Given& given) { options.format = kFormats.Of(given); }},
    Option{{.name = "output",
            .shortName = 'o',
            .value = "FILE",
            .help = N_("write to FILE, not to standard output (which - names):\n"
                       "whole, or, when the run fails, not at all; a link's target,\n"
                       "a device as it is (OUTPUT FILES in the manual)")},
           [](Options& options, const Given& given) {
               options.outputPath = given.value;
               options.outputArgument = given.argument;
           }},
    Option{{.name = "name",
            .value = "PREFIX",
            .help = N_("the prefix of the names of the C format (default gbfont:\n"
                       "gbfont_glyphs, gbfont_codes, GBFONT_WIDTH, ...); the name\n"
                       "of the lvgl format's lv_font_t; of the u8g2 format's array")},
           [](Options& options, const Given& given) {
               if (!IsIdentifier(given.value)) {
                   FailArgument(given.argument,
                                N_("--name=PREFIX, a C identifier that is no C or C++ keyword "
                                   "nor one of LVGL's names"));
               }
               options.name = given.value;
           }},
    Option{{.name = "compress",
            .help = N_("with --format=lvgl or lvgl-bin and --bpp 2 or 4, LVGL's\n"
                       "compressed glyphs, which it draws when built with\n"
                       "LV_USE_FONT_COMPRESSED"),
            .rules = kCompressRules},
           [](Options& options, const Given&) { options.compress = true; }},
    Option{{.name = "split",
            .value = "BYTES",
            .help = N_("with --format=u8g2, fonts of at most BYTES bytes each (a\n"
                       "number, or with K, times 1024: 32K), each over a range of\n"
                       "code points named in the file's head, NAME_1 the first"),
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
            .help = N_("with --format=image, a table from Unicode code points to\n"
                       "internal codes too, to draw UTF-8 text"),
            .rules = kUnicodeIndexRules},
           [](Options& options, const Given&) { options.unicodeIndex = true; }},
    Option{{.name = "reader",
            .help = N_("instead of glyphs, gbfont.h: the C99 reader of the images\n"
                       "of --format=image, for a firmware"),
            .rules = kReaderRules},
           [](Options& options, const Given&) { options.reader = true; }},
    Option{{.name = "face",
            .value = "N|NAME",
            .help = N_("the face of a font collection (.ttc) by its index or its\n"
                       "name (\"Noto Sans CJK SC\"); by default the face meant for\n"
                       "simplified Chinese, by its names' language or family, or\n"
                       "by the GB2312 code page of its OS/2 table, else face 0"),
            .rules = kFaceRules},
           [](Options& options, const Given& given) { options.face = given.value; }},
    Option{{.name = "list-faces",
            .help = N_("the faces of the --font file, an index and name a line"),
            .rules = kListFacesRules},
           [](Options& options, const Given&) { options.listFaces = true; }},
    Option{{.name = "bpp",
            .value = "BITS",
            .help = N_("bits a dot: 1 (the default), or 2, 4 or 8 for levels of ink\n"
                       "from FreeType's anti-aliased rendering of outlines, 256\n"
                       "levels made 4, 16 or 256 evenly, 0 no ink; a strike's and\n"
                       "an HZK file's dots are at the full level"),
            .words = kBpps.words},
           [](Options& options, const Given& given) { options.layout.bits = kBpps.Of(given); }},
    Option{{.name = "hinting",
            .value = "HINTING",
            .help = N_("how outlines are fitted to the dots: none, light (the\n"
                       "auto-hinter on heights only, as lv_font_conv; the default\n"
                       "with --bpp 2, 4 or 8), normal (the font's own hinting; the\n"
                       "default at 1 bit) or auto (the auto-hinter both ways)"),
            .words = kHintings.words},
           [](Options& options, const Given& given) { options.hinting = kHintings.Of(given); }},
    cli::kHelpOption<Options>,
    cli::kVersionOption<Options>,
};

} // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    options.texts = cli::ParseArguments(arguments, kOptions, "gbcode-font", options);
    if (options.request != cli::Request::kRun || options.reader) {
        return options;
    }
    if (options.fontPath.empty() && options.hzkPath.empty()) {
        throw cli::Error(Tr("expected --font=FILE or --hzk=FILE, where the glyphs come from"));
    }
    if (options.all && !options.texts.empty()) {
        FailArgument(options.texts.front(), N_("no text with --all"));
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
    if (options.compress && !LvglDecompresses(options.layout.bits)) {
        FailArgument("--compress", N_("--bpp=2 or 4 with it: LVGL 9 decompresses no glyphs of "
                                      "1 or 8 bits a dot"));
    }
    const bool u8g2 = options.format == Format::kU8g2 || options.format == Format::kU8g2Bin;
    if (u8g2 && options.layout.bits != 1) {
        FailArgument("--bpp", N_("1 bit a dot with --format=u8g2 and u8g2-bin"));
    }
    return options;
}

std::string HelpText() {
    return Substitute(
        Tr("Usage: gbcode-font --font=FILE [--size=N|WxH] [LAYOUT] [--format=FORMAT] [-o FILE]\n"
           "                   [CHARACTERS]\n"
           "       gbcode-font --font=FILE [--size=...] [LAYOUT] --all --format=bin -o HZK16\n"
           "       gbcode-font --hzk=FILE [--size=N] [--first-area=AA] [LAYOUT] [--format=...]\n"
           "                   [CHARACTERS]\n"
           "       gbcode-font --font=FILE [--face=N|NAME] [--bpp=BITS] --format=lvgl\n"
           "                   [--compress] [--name=NAME] [CHARACTERS] -o font.c\n"
           "       gbcode-font --font=FILE [--bpp=BITS] --format=lvgl-bin [--compress]\n"
           "                   [CHARACTERS] -o font.bin\n"
           "       gbcode-font --font=FILE --list-faces\n"
           "       gbcode-font --help | --version\n"
           "CHARACTERS: [TEXT...] [--chars-from=PATH...] [--set=SET...]\n"
           "LAYOUT: [--scan=rows|columns|pages] [--bit-order=msb|lsb] [--invert] [--bpp=BITS]\n"
           "\n"
           "Makes the dot-matrix glyphs (字模) of the GB2312 characters of TEXT, of the\n"
           "files and folders of --chars-from and of the parts of GB2312 of --set, or of\n"
           "standard input (UTF-8) when none is given: each character once, in the order\n"
           "of their internal codes. Blanks, tabs, line ends and printable ASCII need no\n"
           "GB2312 glyph and are passed over.\n"
           "\n"
           "{1}\n"
           "Exit status: 0; 1 when a character is outside GB2312 or has no glyph (it is\n"
           "named and left out, or left empty with --all), when the cell cuts off\n"
           "dots of a glyph (it is named with the rows and columns lost), or when a\n"
           "file under a --chars-from folder cannot be read (it is named); 2 for bad\n"
           "input.\n"
           "\n"
           "Examples:\n"
           "  gbcode-font --font=/usr/share/fonts/truetype/arphic/uming.ttc 你好\n"
           "  gbcode-font --font=/usr/share/fonts/X11/misc/unifont.pcf.gz --all \\\n"
           "      --format=bin > HZK16\n"
           "  gbcode-font --hzk=HZK16 --size=16 --scan=pages --bit-order=lsb 温度\n"
           "  gbcode-font --font=uming.ttc --size=12 --format=text < strings.txt\n"
           "  gbcode-font --font=uming.ttc --chars-from=src --include='*.c' -o glyphs.c\n"
           "  gbcode-font --font=NotoSansCJK-Regular.ttc --bpp=4 --format=lvgl \\\n"
           "      --name=font_cn_16 --set=gb2312 -o font_cn_16.c\n"),
        {cli::OptionsHelp(cli::DescriptionsOf(kOptions))});
}

std::string OptionsManual() {
    return cli::OptionsManual(cli::DescriptionsOf(kOptions));
}

} // namespace gbcode::font
