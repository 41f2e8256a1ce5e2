#include "lookup/CommandLine.h"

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
#include <string_view>

namespace gbcode::lookup {

namespace {

using cli::FailArgument;
using cli::Substitute;
using cli::Tr;

constexpr std::array kOptions = {
    cli::Option{"--code", "", N_("the arguments are area-position codes, four digits AAPP")},
    cli::Option{"--exchange", "",
                N_("the arguments are exchange codes (国标码), four hexadecimal\n"
                   "digits, each byte 21-7E")},
    cli::Option{"--internal", "",
                N_("the arguments are internal codes in the character set:\n"
                   "GB2312 4 hexadecimal digits, GBK 2 or 4, GB 18030 2, 4 or 8")},
    cli::Option{"--charset", "SET",
                N_("the character set of the internal code and of --format=c:\n"
                   "gb2312 (the default), gbk (code page 936) or gb18030\n"
                   "(GB 18030-2022)")},
    cli::Option{"--format", "FORMAT",
                N_("table (aligned columns, the default), csv (with a header\n"
                   "line), json (an array of objects) or c (only the bytes,\n"
                   "as one C string literal)")},
    cli::Option{"--glyph-bytes", "N",
                N_("also the offset of the glyph in a font file in GB2312\n"
                   "order with N bytes a glyph (32 for 16 x 16 dots)")},
    cli::Option{"--steps", "",
                N_("the worked conversion of one character or code, a step\n"
                   "a line: area and position, the exchange code, the\n"
                   "internal code, the code point")},
    cli::Option{"--help", "", N_("this text")},
    cli::Option{"--version", "", N_("the version")},
};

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

Format ParseFormat(std::string_view argument, std::string_view value) {
    constexpr std::array<std::pair<std::string_view, Format>, 4> kFormats = {
        {{"table", Format::kTable},
         {"csv", Format::kCsv},
         {"json", Format::kJson},
         {"c", Format::kC}}};
    return cli::Choice(argument, value, kFormats, N_("--format=table, csv, json or c"));
}

Charset ParseCharset(std::string_view argument, std::string_view value) {
    constexpr std::array<std::pair<std::string_view, Charset>, 3> kCharsets = {
        {{"gb2312", Charset::kGb2312}, {"gbk", Charset::kGbk}, {"gb18030", Charset::kGb18030}}};
    return cli::Choice(argument, value, kCharsets, N_("--charset=gb2312, gbk or gb18030"));
}

std::uint64_t ParseGlyphBytes(std::string_view argument, std::string_view value) {
    if (value.empty() || !IsDigits(value, AsciiDigits::IsDigit)) {
        FailArgument(argument, N_("--glyph-bytes=N, N a positive integer"));
    }
    std::uint64_t bytes = 0;
    for (const char digit : value) {
        if (bytes > (kMaxGlyphBytes - static_cast<std::uint64_t>(digit - '0')) / 10) {
            throw cli::Error(Substitute(Tr("{1}: expected --glyph-bytes=N, N at most {2}"),
                                        {argument, std::to_string(kMaxGlyphBytes)}));
        }
        bytes = bytes * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (bytes == 0) {
        FailArgument(argument, N_("--glyph-bytes=N, N a positive integer"));
    }
    return bytes;
}

// The number of an argument, from 1, by where its text is.
std::size_t NumberOf(const std::vector<std::string>& arguments, std::string_view argument) {
    const auto at = std::find_if(arguments.begin(), arguments.end(),
                                 [&](const std::string& a) { return a.data() == argument.data(); });
    return static_cast<std::size_t>(at - arguments.begin()) + 1;
}

void SetMode(Options& options, Mode mode, std::string_view argument) {
    if (options.mode != Mode::kText) {
        FailArgument(argument, N_("one of --code, --exchange and --internal"));
    }
    options.mode = mode;
}

// Codes are checked once all arguments are read, since the options that say what
// they are may come after them.
void CheckOperands(Options& options) {
    const auto each = [&](const char* option, const char* noneExpected, auto check) {
        if (options.operands.empty()) {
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
                 if (!IsDigits(code, IsHexDigit) || !IsSequence(options.charset, code)) {
                     FailArgument(argument, SequenceExpected(options.charset));
                 }
                 code = UpperCase(code);
             });
        break;
    default:
        break;
    }
    if (!options.steps) {
        return;
    }
    if (options.format != Format::kTable || options.glyphBytes != 0) {
        FailArgument("--steps", N_("without --format and --glyph-bytes"));
    }
    const bool oneCharacter =
        options.mode != Mode::kText ||
        (options.operands.size() == 1 && CountCharacters(options.operands[0]) == 1);
    if (options.operands.size() != 1 || !oneCharacter) {
        FailArgument("--steps", N_("one character or one code"));
    }
}

} // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    for (const cli::Argument& argument : cli::ReadArguments(arguments, kOptions)) {
        const std::string_view view = argument.text;
        if (argument.operand) {
            options.operands.emplace_back(view);
            options.operandArguments.push_back(NumberOf(arguments, view));
            continue;
        }
        const auto [option, value] = argument.found;
        const std::string_view name = option == nullptr ? "" : option->name;
        if (name == "--help" || name == "--version") {
            if (arguments.size() != 1) {
                FailArgument(view, N_("alone"));
            }
            options.mode = name == "--help" ? Mode::kHelp : Mode::kVersion;
        } else if (name == "--code") {
            SetMode(options, Mode::kCode, view);
        } else if (name == "--exchange") {
            SetMode(options, Mode::kExchange, view);
        } else if (name == "--internal") {
            SetMode(options, Mode::kInternal, view);
        } else if (name == "--charset") {
            options.charset = ParseCharset(view, value);
        } else if (name == "--format") {
            options.format = ParseFormat(view, value);
        } else if (name == "--glyph-bytes") {
            options.glyphBytes = ParseGlyphBytes(view, value);
        } else if (name == "--steps") {
            options.steps = true;
        } else {
            throw cli::Error(
                Substitute(Tr("{1}: unknown option; see gbcode-lookup --help"), {view}));
        }
    }
    CheckOperands(options);
    return options;
}

std::string HelpText() {
    return Substitute(Tr("Usage: gbcode-lookup [OPTION...] [TEXT...]\n"
                         "       gbcode-lookup [OPTION...] --code AAPP...\n"
                         "       gbcode-lookup [OPTION...] --exchange HEX...\n"
                         "       gbcode-lookup [OPTION...] --internal HEX...\n"
                         "       gbcode-lookup --help | --version\n"
                         "\n"
                         "Shows the GB2312 area-position code (区位码, AAPP), exchange code\n"
                         "(国标码), internal code (机内码, the bytes in hexadecimal) and\n"
                         "Unicode code point of each character of TEXT, or of standard input\n"
                         "(UTF-8) when no TEXT is given; blanks, tabs and line ends are skipped.\n"
                         "\n"
                         "{1}\n"
                         "Exit status: 0; 1 when something has no character or no bytes in\n"
                         "the character set; 2 for bad input.\n"
                         "\n"
                         "Examples:\n"
                         "  gbcode-lookup 你好\n"
                         "  gbcode-lookup --code 1601 5645 --glyph-bytes=32\n"
                         "  gbcode-lookup --internal b0a1 --format=json\n"
                         "  gbcode-lookup --steps 啊\n"
                         "  gbcode-lookup --charset=gb18030 --format=c < strings.txt\n"),
                      {cli::OptionsHelp(kOptions)});
}

} // namespace gbcode::lookup
