#include "lookup/CommandLine.h"

#include "cli/CharsetChoices.h"
#include "cli/Error.h"
#include "cli/Localisation.h"
#include "cli/Options.h"
#include "cli/TextInput.h"
#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/LatinCase.h"
#include "core/Utf8.h"
#include "lookup/Row.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

namespace gbcode::lookup {

namespace {

using cli::FailArgument;
using cli::Substitute;
using cli::Tr;

// What --internal expects of an argument in the character set, untranslated.
const char* SequenceExpected(Charset charset) {
    switch (charset.set) {
    case Charset::kGb2312:
        return N_("a GB2312 byte sequence of 2 or 4 hexadecimal digits, such as 41 or B0A1, "
                  "or a run of them");
    case Charset::kGbk:
        return N_("a GBK byte sequence of 2 or 4 hexadecimal digits, such as 41 or 87F8, "
                  "or a run of them");
    case Charset::kGb18030:
        return N_("a GB 18030 byte sequence of 2, 4 or 8 hexadecimal digits, such as 41, "
                  "87F8 or 95328236, or a run of them");
    }
    return "";
}

// The largest glyph size whose offsets, up to that of code 9494, fit in 64 bits.
constexpr std::uint64_t kMaxGlyphBytes =
    std::numeric_limits<std::uint64_t>::max() / Cp936::kGb2312Places;

// The characters of a text (valid UTF-8) that give rows.
std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    cli::ForEachCharacter(text, [&count](char32_t) { ++count; });
    return count;
}

bool IsHexDigit(char c) {
    return AsciiDigits::HexDigitValue(c) >= 0;
}

bool IsDigits(std::string_view text, bool (*isDigit)(char)) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

std::string UpperCase(std::string_view hex) {
    std::string upper(hex);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return LatinCase::ToUpper(c); });
    return upper;
}

std::uint64_t ParseGlyphBytes(std::string_view argument, std::string_view value) {
    const std::optional<std::uint64_t> bytes = AsciiDigits::DecimalValue(value, kMaxGlyphBytes);
    if (!bytes && IsDigits(value, AsciiDigits::IsDigit)) {
        throw cli::Error(Substitute(Tr("{1}: expected --glyph-bytes=N, N at most {2}"),
                                    {argument, std::to_string(kMaxGlyphBytes)}));
    }
    if (!bytes || *bytes == 0) {
        FailArgument(argument, N_("--glyph-bytes=N, N a positive integer"));
    }
    return *bytes;
}

// An area 1-94, of one or two digits.
int AreaOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 2 || !IsDigits(digits, AsciiDigits::IsDigit)) {
        return 0;
    }
    const int area =
        digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + digits[1] - '0';
    return area <= Cp936::kAreas ? area : 0;
}

// "16" or "16-17".
void ParseAreas(Options& options, std::string_view argument, std::string_view value) {
    const std::size_t dash = value.find('-');
    options.firstArea = AreaOf(value.substr(0, dash));
    options.lastArea =
        dash == std::string_view::npos ? options.firstArea : AreaOf(value.substr(dash + 1));
    if (options.firstArea == 0 || options.lastArea < options.firstArea) {
        FailArgument(argument, N_("--area=AA or AA-BB, areas 01-94, such as 16 or 16-17"));
    }
}

void SetMode(Options& options, Mode mode, std::string_view argument) {
    if (options.mode != Mode::kText) {
        FailArgument(argument, N_("one of --code, --exchange, --internal and --area"));
    }
    options.mode = mode;
}

constexpr auto kFormats = cli::MakeChoices<Format>({
    {"table", Format::kTable},
    {"csv", Format::kCsv},
    {"json", Format::kJson},
    {"c", Format::kC},
    {"html", Format::kHtml},
});
constexpr auto kPolicies = cli::MakeChoices<ErrorPolicy>({
    {"strict", ErrorPolicy::kStrict},
    {"replace", ErrorPolicy::kReplace},
    {"skip", ErrorPolicy::kSkip},
    {"escape", ErrorPolicy::kEscape},
});

// What options need of others, or exclude.
using cli::Rule;
// --format's words but the default's.
constexpr std::string_view kOtherFormats[] = {"csv", "json", "c", "html"};
constexpr const char* kAloneInReading =
    N_("without --steps, --format, --glyph-bytes and the other of --convert and --detect");
constexpr Rule kConvertRules[] = {
    {.excludes = "steps", .expected = kAloneInReading},
    {.excludes = "format", .words = kOtherFormats, .expected = kAloneInReading},
    {.excludes = "glyph-bytes", .expected = kAloneInReading},
    {.excludes = "detect", .expected = kAloneInReading}};
constexpr Rule kDetectRules[] = {
    {.excludes = "steps", .expected = kAloneInReading},
    {.excludes = "format", .words = kOtherFormats, .expected = kAloneInReading},
    {.excludes = "glyph-bytes", .expected = kAloneInReading},
    {.excludes = "convert", .expected = kAloneInReading},
    {.excludes = "from", .expected = N_("without --from: it tells which set each text is in")}};
constexpr const char* kStepsAlone = N_("without --from, --input and --strict");
constexpr Rule kStepsRules[] = {{.excludes = "from", .expected = kStepsAlone},
                                {.excludes = "input", .expected = kStepsAlone},
                                {.excludes = "strict", .expected = kStepsAlone}};
constexpr Rule kErrorsRules[] = {{.needs = "convert", .expected = N_("with --convert")}};

using Option = cli::Option<Options>;
using cli::Given;

constexpr std::array kOptions = {
    Option{{.name = "code", .help = N_("the arguments are area-position codes, four digits AAPP")},
           [](Options& options, const Given& given) {
               SetMode(options, Mode::kCode, given.argument);
           }},
    Option{{.name = "exchange",
            .help = N_("the arguments are exchange codes (国标码), each byte 21-7E")},
           [](Options& options, const Given& given) {
               SetMode(options, Mode::kExchange, given.argument);
           }},
    Option{{.name = "internal",
            .help = N_("the arguments are internal codes in the set, or runs of them")},
           [](Options& options, const Given& given) {
               SetMode(options, Mode::kInternal, given.argument);
           }},
    Option{{.name = "charset",
            .value = "SET",
            .help = N_("the set of internal codes and --format=c: gb2312, gbk, gb18030"),
            .words = cli::kGbSets.words},
           [](Options& options, const Given& given) {
               options.charset = Charset(cli::kGbSets.Of(given), options.charset.edition);
               options.charsetGiven = true;
           }},
    Option{{.name = "area",
            .value = "AA",
            .help = N_("area AA (01-94) or areas AA-BB whole: a grid of 94 places,\n"
                       "a row a place in csv and json, a page to print in html")},
           [](Options& options, const Given& given) {
               SetMode(options, Mode::kArea, given.argument);
               ParseAreas(options, given.argument, given.value);
           }},
    Option{{.name = "format",
            .value = "FORMAT",
            .help = N_("table (the default), csv, json (an array of objects), c (the\n"
                       "bytes as a C string literal) or html (with --area)"),
            .words = kFormats.words},
           [](Options& options, const Given& given) { options.format = kFormats.Of(given); }},
    Option{{.name = "glyph-bytes",
            .value = "N",
            .help = N_("also the glyph's offset in a GB2312-order font, N bytes each")},
           [](Options& options, const Given& given) {
               options.glyphBytes = ParseGlyphBytes(given.argument, given.value);
           }},
    Option{{.name = "steps",
            .help = N_("the worked conversion of one character or code (or stdin's)"),
            .rules = kStepsRules},
           [](Options& options, const Given&) { options.steps = true; }},
    Option{{.name = "from",
            .value = "SET",
            .help = N_("read text in SET (gb2312, gbk or gb18030), not UTF-8"),
            .words = cli::kGbSets.words},
           [](Options& options, const Given& given) {
               options.from = Charset(cli::kGbSets.Of(given));
           }},
    Option{{.name = "gb18030",
            .value = "EDITION",
            .help = N_("GB 18030's edition everywhere: 2022 (the default), 2005, whatwg"),
            .words = cli::kGb18030Editions.words},
           [](Options& options, const Given& given) {
               options.edition = cli::kGb18030Editions.Of(given);
           }},
    Option{{.name = "input",
            .shortName = 'i',
            .value = "FILE",
            .help = N_("read FILE, not standard input; again for more files")},
           [](Options& options, const Given& given) { options.inputs.emplace_back(given.value); }},
    Option{
        {.name = "strict", .help = N_("stop at the first byte sequence read that is no character")},
        [](Options& options, const Given&) { options.strict = true; }},
    Option{{.name = "convert",
            .help = N_("write the text re-encoded: --from's set or UTF-8 to --charset's"),
            .rules = kConvertRules},
           [](Options& options, const Given&) { options.convert = true; }},
    Option{{.name = "errors",
            .value = "POLICY",
            .help = N_("for --convert: strict (the default), replace, skip, escape"),
            .words = kPolicies.words,
            .rules = kErrorsRules},
           [](Options& options, const Given& given) { options.errors = kPolicies.Of(given); }},
    Option{{.name = "detect",
            .help = N_("tell which of ASCII, GB2312, GBK, GB 18030 each text is"),
            .rules = kDetectRules},
           [](Options& options, const Given&) { options.detect = true; }},
    cli::kHelpOption<Options>,
    cli::kVersionOption<Options>,
};

// Whether bytes are one or more whole sequences of the character set's form, one
// after the other: what --internal takes.
bool IsSequences(const Charset& charset, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = charset.FormLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

// The options of the text read go with reading it, and with one another so far as
// they make sense together.
void CheckReading(Options& options) {
    options.charset = Charset(options.charset.set, options.edition);
    if (options.from) {
        options.from = Charset(options.from->set, options.edition);
    }
    const auto readsText = [&](const char* option) {
        if (!options.ReadsText()) {
            FailArgument(option, N_("no TEXT, codes or --code, --exchange and --internal: it "
                                    "is about standard input or --input's files"));
        }
    };
    if (options.from) {
        readsText("--from");
    }
    if (!options.inputs.empty()) {
        readsText("--input");
    }
    if (options.strict) {
        readsText("--strict");
    }
    if (options.convert) {
        readsText("--convert");
    }
    if (options.detect) {
        readsText("--detect");
    }
    if (options.convert && options.strict &&
        options.errors.value_or(ErrorPolicy::kStrict) != ErrorPolicy::kStrict) {
        FailArgument("--strict", N_("no other --errors than strict"));
    }
}

} // namespace

void CheckOperands(Options& options) {
    const auto each = [&](const char* option, const char* noneExpected, auto check) {
        if (options.operands.empty() && !options.steps) {
            FailArgument(option, noneExpected);
        }
        for (std::string& operand : options.operands) {
            check(operand, Substitute("{1} {2}", {option, operand}));
        }
    };
    switch (options.mode) {
    case Mode::kCode:
        each("--code", N_("at least one code AAPP"),
             [](std::string& code, std::string_view argument) {
                 if (code.size() != 4 || !IsDigits(code, AsciiDigits::IsDigit)) {
                     FailArgument(argument, N_("four digits AAPP, such as 1601"));
                 }
             });
        break;
    case Mode::kExchange:
        each("--exchange", N_("at least one code"),
             [](std::string& code, std::string_view argument) {
                 const auto isByte = [&](std::size_t at) {
                     const int value = AsciiDigits::HexDigitValue(code[at]) * 16 +
                                       AsciiDigits::HexDigitValue(code[at + 1]);
                     return value >= 0x21 && value <= 0x7E;
                 };
                 if (code.size() != 4 || !IsDigits(code, IsHexDigit) || !isByte(0) || !isByte(2)) {
                     FailArgument(argument,
                                  N_("four hexadecimal digits, each byte 21-7E, such as 3021"));
                 }
                 code = UpperCase(code);
             });
        break;
    case Mode::kInternal:
        each("--internal", N_("at least one code"),
             [&](std::string& code, std::string_view argument) {
                 std::erase_if(code, [](char c) { return c == ' ' || c == '\t'; });
                 if (code.size() % 2 != 0 || !IsDigits(code, IsHexDigit) ||
                     !IsSequences(options.charset, AsciiDigits::BytesOfHex(code))) {
                     FailArgument(argument, SequenceExpected(options.charset));
                 }
                 code = UpperCase(code);
             });
        break;
    case Mode::kArea:
        if (!options.operands.empty()) {
            FailArgument("--area", N_("without TEXT or codes"));
        }
        if (options.steps) {
            FailArgument("--steps", N_("one character or one code"));
        }
        break;
    default:
        break;
    }
    if (options.format == Format::kHtml && options.mode != Mode::kArea) {
        FailArgument("--format=html", N_("with --area"));
    }
    CheckReading(options);
    if (!options.steps) {
        return;
    }
    if (options.format != Format::kTable) {
        FailArgument("--steps", N_("without --format"));
    }
    const bool oneCharacter =
        options.mode == Mode::kInternal && options.operands.size() == 1
            ? options.charset.IsSequence(AsciiDigits::BytesOfHex(options.operands[0]))
            : options.mode != Mode::kText ||
                  (options.operands.size() == 1 && CountCharacters(options.operands[0]) == 1);
    // None: the one character or code comes from standard input.
    if (options.operands.size() > 1 || (options.operands.size() == 1 && !oneCharacter)) {
        FailArgument("--steps", N_("one character or one code"));
    }
}

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    options.operands = cli::ParseArguments(arguments, kOptions, "gbcode-lookup", options);
    if (options.request == cli::Request::kRun) {
        CheckOperands(options);
    }
    return options;
}

std::string HelpText() {
    return Substitute(Tr("Usage: gbcode-lookup [OPTION...] [TEXT...]\n"
                         "       gbcode-lookup [OPTION...] --code AAPP...\n"
                         "       gbcode-lookup [OPTION...] --exchange HEX...\n"
                         "       gbcode-lookup [OPTION...] --internal HEX...\n"
                         "       gbcode-lookup [OPTION...] --area AA[-BB]\n"
                         "       gbcode-lookup --help | --version\n"
                         "\n"
                         "Shows the GB2312 area-position code (区位码, AAPP), exchange code\n"
                         "(国标码), internal code (机内码, the bytes in hexadecimal) and\n"
                         "Unicode code point of each character of TEXT, or of standard input\n"
                         "(UTF-8) when no TEXT is given; blanks, tabs and line ends are skipped.\n"
                         "\n"
                         "{1}\n"
                         "Exit status: 0; 1 something not found, converted or read; 2 bad input.\n"
                         "\n"
                         "Examples:\n"
                         "  gbcode-lookup 你好\n"
                         "  gbcode-lookup --code 1601 5645 --glyph-bytes=32\n"
                         "  gbcode-lookup --internal b0a1 --format=json\n"
                         "  gbcode-lookup --steps 啊\n"
                         "  gbcode-lookup --charset=gb18030 --format=c < strings.txt\n"),
                      {cli::OptionsHelp(cli::DescriptionsOf(kOptions))});
}

std::string OptionsManual() {
    return cli::OptionsManual(cli::DescriptionsOf(kOptions));
}

} // namespace gbcode::lookup
