/*
 * Turns the command line of gbcode-lookup into checked Options and supplies its help and manual
 * text. ParseCommandLine hands the arguments and the kOptions table to the shared parser. The
 * table's handlers fill Options, and its Rules name the options that others exclude or need. For a
 * run, CheckOperands then validates the operands by mode, putting exchange and internal codes into
 * upper case, and CheckReading settles the GB 18030 edition and the options about reading text.
 * Each failure names the argument and what it expects. HelpText and ManPage draw on the same
 * kProgram and option descriptions.
 */
#include "lookup/CommandLine.h"

#include "cli/CharsetChoices.h"
#include "cli/Error.h"
#include "cli/Help.h"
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
    // Each message also allows a run, since --internal accepts several sequences one after another
    // in one argument.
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
    // The count is the number of callbacks, one per character; --steps with a text needs exactly
    // one.
    cli::ForEachCharacter(text, [&count](char32_t) { ++count; });
    return count;
}

bool IsHexDigit(char c) {
    // A negative value from HexDigitValue marks a character that is no hexadecimal digit.
    return AsciiDigits::HexDigitValue(c) >= 0;
}

bool IsDigits(std::string_view text, bool (*isDigit)(char)) {
    // An empty text passes, since all_of holds on an empty range.
    return std::all_of(text.begin(), text.end(), isDigit);
}

std::string UpperCase(std::string_view hex) {
    std::string upper(hex);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return LatinCase::ToUpper(c); });
    return upper;
}

std::uint64_t ParseGlyphBytes(std::string_view argument, std::string_view value) {
    // DecimalValue gives nothing both for a number over kMaxGlyphBytes and for a value that is not
    // digits. IsDigits tells these cases apart, so an all-digit value that is too large gets the
    // message that states the limit.
    const std::optional<std::uint64_t> bytes = AsciiDigits::DecimalValue(value, kMaxGlyphBytes);
    if (!bytes && IsDigits(value, AsciiDigits::IsDigit)) {
        throw cli::Error(Substitute(Tr("{1}: expected --glyph-bytes=N, N at most {2}"),
                                    {argument, std::to_string(kMaxGlyphBytes)}));
    }
    // Zero is rejected as well as non-numbers, since N must be a positive byte count.
    if (!bytes || *bytes == 0) {
        FailArgument(argument, N_("--glyph-bytes=N, N a positive integer"));
    }
    return *bytes;
}

// An area 1-94, of one or two digits.
int AreaOf(std::string_view digits) {
    // More than two digits, or a value outside 1 to kAreas, gives 0, so 0 stands for invalid. For
    // example, "7" and "07" give 7, while "007" gives 0.
    return digits.size() <= 2 ? AsciiDigits::DecimalIn(digits, 1, Cp936::kAreas).value_or(0) : 0;
}

// "16" or "16-17".
void ParseAreas(Options& options, std::string_view argument, std::string_view value) {
    // With "16-17", dash is 2, so the first area comes from "16" and the last from "17". With
    // "16", dash is npos, substr takes the whole value, and the last area equals the first.
    const std::size_t dash = value.find('-');
    options.firstArea = AreaOf(value.substr(0, dash));
    options.lastArea =
        dash == std::string_view::npos ? options.firstArea : AreaOf(value.substr(dash + 1));
    // A last area of 0 is also caught by lastArea < firstArea, because firstArea is at least 1
    // once the first test passes.
    if (options.firstArea == 0 || options.lastArea < options.firstArea) {
        FailArgument(argument, N_("--area=AA or AA-BB, areas 01-94, such as 16 or 16-17"));
    }
}

void SetMode(Options& options, Mode mode, std::string_view argument) {
    // kText is the mode when none of the mode options was given, so any second mode option fails,
    // including the same one given again.
    if (options.mode != Mode::kText) {
        FailArgument(argument, N_("one of --code, --exchange, --internal and --area"));
    }
    options.mode = mode;
}

// These map the words of --format and --errors to their values; their words lists are what the
// option entries accept.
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
// This message is shared because --convert and --detect each go alone with reading text.
constexpr const char* kAloneInReading =
    N_("without --steps, --format, --glyph-bytes and the other of --convert and --detect");
// The .words list limits the exclusion to the formats other than the default, so --format=table
// can still go with --convert.
constexpr Rule kConvertRules[] = {
    {.excludes = "steps", .expected = kAloneInReading},
    {.excludes = "format", .words = kOtherFormats, .expected = kAloneInReading},
    {.excludes = "glyph-bytes", .expected = kAloneInReading},
    {.excludes = "detect", .expected = kAloneInReading}};
// --detect also excludes --from, because detection itself finds the set each text is in.
constexpr Rule kDetectRules[] = {
    {.excludes = "steps", .expected = kAloneInReading},
    {.excludes = "format", .words = kOtherFormats, .expected = kAloneInReading},
    {.excludes = "glyph-bytes", .expected = kAloneInReading},
    {.excludes = "convert", .expected = kAloneInReading},
    {.excludes = "from", .expected = N_("without --from: it tells which set each text is in")}};
constexpr const char* kStepsAlone = N_("without --from, --input and --strict");
// --steps works on one operand or one character or code from standard input, so --from, --input
// and --strict are excluded.
constexpr Rule kStepsRules[] = {{.excludes = "from", .expected = kStepsAlone},
                                {.excludes = "input", .expected = kStepsAlone},
                                {.excludes = "strict", .expected = kStepsAlone}};
constexpr std::string_view kHtml[] = {"html"};
// Only the html format needs --area; the other formats go with any mode.
constexpr Rule kFormatRules[] = {{.when = kHtml, .needs = "area", .expected = N_("with --area")}};
// --errors only makes sense for re-encoding, so it requires --convert.
constexpr Rule kErrorsRules[] = {{.needs = "convert", .expected = N_("with --convert")}};

using Option = cli::Option<Options>;
using cli::Given;

constexpr std::array kOptions = {
    Option{{.name = "code",
            .help = N_("the arguments are area-position codes, four digits AAPP"),
            .manual = N_("The arguments are area-position codes, each "
                         "exactly four ASCII digits; one row each, in "
                         "order.")},
           [](Options& options, const Given& given) {
               // SetMode fails if another mode is already set.
               SetMode(options, Mode::kCode, given.argument);
           }},
    Option{{.name = "exchange",
            .help = N_("the arguments are exchange codes (国标码), each byte 21-7E"),
            .manual = N_("The arguments are exchange codes, each exactly four "
                         "hexadecimal digits, either case, each byte 21–7E; one row each.")},
           [](Options& options, const Given& given) {
               SetMode(options, Mode::kExchange, given.argument);
           }},
    Option{{.name = "internal",
            .help = N_("the arguments are internal codes in the set, or runs of them"),
            .manual = N_("The arguments are internal codes in the character set, "
                         "hexadecimal digits of either case, first byte first, each one "
                         "whole byte sequence of the set: for GB2312 two (00–7F, ASCII, "
                         "as GB2312 is stored) or four (a byte above 7F and any byte); "
                         "for GBK two (a byte that is no lead byte) or four (a lead byte "
                         "81–FE and a trail byte 40–FE but 7F); for GB 18030 two "
                         "(00–7F), four (a lead byte and a trail byte) or eight (81–FE, "
                         "30–39, 81–FE, 30–39). Or a run of such sequences, one after "
                         "the other, blanks and tabs allowed (C4E3BAC3, \"C4 E3 BA "
                         "C3\"): a row for each sequence.\n\nA code that names no "
                         "character gets its row with what was given (hexadecimal in "
                         "upper case) and nothing else. --code and --exchange give "
                         "GB2312's characters in every character set.")},
           [](Options& options, const Given& given) {
               SetMode(options, Mode::kInternal, given.argument);
           }},
    Option{{.name = "charset",
            .value = "SET",
            .help = N_("the set of internal codes and --format=c: gb2312, gbk, gb18030"),
            .manual = N_("The character set of the internal code and of --format=c: "
                         "gb2312 (the default), gbk or gb18030."),
            .words = cli::kGbSets.words},
           [](Options& options, const Given& given) {
               // The edition already held is kept here, and CheckReading later replaces it with
               // --gb18030's, so the order of --charset and --gb18030 on the command line does not
               // matter.
               options.charset = Charset(cli::kGbSets.Of(given), options.charset.edition);
               // This records an explicit choice, because charset holds a value either way.
               options.charsetGiven = true;
           }},
    Option{{.name = "area",
            .value = "AA",
            .help = N_("area AA (01-94) or areas AA-BB whole, 94 places each"),
            .manual = N_("Instead of a text or codes, the whole of area AA (01–94, one "
                         "or two digits), or of the areas AA–BB, as students' and "
                         "teachers' tables print it. The table is a grid of its 94 "
                         "positions, ten a row: the columns 0–9 are the last digit of "
                         "the position, each row is named by the code's first three "
                         "digits (160 for 1601–1609; position 00 and 95–99 are none), "
                         "and each place shows its character, code, exchange code and "
                         "internal code (and offset, with --glyph-bytes), - for a place "
                         "without a character. With --format=csv or json, a row a "
                         "position, all 94; with html, a page of a table an area; with "
                         "c, the bytes of the area's characters. A place without a "
                         "character is no failure: the status is 0.")},
           [](Options& options, const Given& given) {
               // The mode is set first, so a repeated --area fails in SetMode before its value is
               // parsed.
               SetMode(options, Mode::kArea, given.argument);
               ParseAreas(options, given.argument, given.value);
           }},
    Option{{.name = "format",
            .value = "FORMAT",
            .help = N_("table (the default), csv, json, c or html (with --area)"),
            .manual = N_("table (the default): a header line and aligned columns, - for "
                         "what is missing. csv (RFC 4180): the header "
                         "char,code,exchange,internal,unicode (then offset), empty "
                         "fields for what is missing. json: one array of objects with "
                         "those keys, null for what is missing. c: no rows, but the "
                         "bytes of every character of the text in the character set, "
                         "blanks, tabs and line ends included, as a C string literal, "
                         "each byte a \\xHH escape (so no hex digit follows an escape); "
                         "up to 4096 bytes on one line, a longer one as adjacent "
                         "literals of 64 bytes a line, which the compiler joins "
                         "(compilers limit a single literal, MSVC to some 16 KB). The "
                         "bytes are held back until the end: in memory up to 8 MiB, "
                         "beyond that in a temporary file in $TMPDIR (else /tmp), "
                         "removed at once. When any character has none, nothing on "
                         "standard output. html (with --area alone): a page to print, "
                         "UTF-8, without scripts. Column names and these formats are the "
                         "same in every language."),
            .words = kFormats.words,
            .rules = kFormatRules},
           [](Options& options, const Given& given) { options.format = kFormats.Of(given); }},
    Option{{.name = "glyph-bytes",
            .value = "N",
            .help = N_("also the glyph's offset in a GB2312-order font, N bytes each"),
            .manual = N_("Also an offset column: ((AA - 1) × 94 + (PP - 1)) × N, the "
                         "byte offset of the glyph in a font file in GB2312 order with N "
                         "bytes a glyph (32 for 16 × 16 dots).")},
           [](Options& options, const Given& given) {
               // The number is checked here, at parse time, so a bad value fails before any
               // output.
               options.glyphBytes = ParseGlyphBytes(given.argument, given.value);
           }},
    Option{{.name = "steps",
            .help = N_("the worked conversion of one character or code (or stdin's)"),
            .manual = N_("Instead of rows, the worked conversion of one character (the "
                         "one TEXT) or one code, a step a line: the area and position in "
                         "decimal and hexadecimal, 20H added to each to make the "
                         "exchange code, 80H added to each of its bytes to make the "
                         "internal code, with --glyph-bytes the glyph's offset worked "
                         "out, and the code point; with another character set, its bytes "
                         "too. With no operand, the one character or code is read from "
                         "standard input. For a code that names nothing, why, worked "
                         "back to its area and position: an area or position outside "
                         "01–94 (0800 has position 00), or a place without a character "
                         "(0827; GB2312's characters are in areas 01–09 and 16–87, not "
                         "at every position); status 1."),
            .rules = kStepsRules},
           [](Options& options, const Given&) { options.steps = true; }},
    Option{{.name = "from",
            .value = "SET",
            .help = N_("read text in SET (gb2312, gbk or gb18030), not UTF-8"),
            .manual = N_("Read text in SET (gb2312, gbk or gb18030), not UTF-8."),
            .words = cli::kGbSets.words},
           [](Options& options, const Given& given) {
               // The edition is left at its default here; CheckReading sets it from
               // options.edition.
               options.from = Charset(cli::kGbSets.Of(given));
           }},
    Option{{.name = "gb18030",
            .value = "EDITION",
            .help = N_("GB 18030's edition everywhere: 2022 (the default), 2005, whatwg"),
            .manual = N_("GB 18030's edition everywhere: 2022 (the default), 2005, "
                         "whatwg."),
            .words = cli::kGb18030Editions.words},
           [](Options& options, const Given& given) {
               options.edition = cli::kGb18030Editions.Of(given);
           }},
    Option{{.name = "input",
            .shortName = 'i',
            .value = "FILE",
            .help = N_("read FILE, not standard input; again for more files"),
            .manual = N_("Read FILE, not standard input; again for more files.")},
           [](Options& options, const Given& given) { options.inputs.emplace_back(given.value); }},
    Option{{.name = "strict",
            .help = N_("stop at the first byte sequence read that is no character"),
            .manual = N_("Stop at the first byte sequence read that is no "
                         "character.")},
           [](Options& options, const Given&) { options.strict = true; }},
    Option{{.name = "convert",
            .help = N_("write the text re-encoded: --from's set or UTF-8 to --charset's"),
            .manual = N_("Write the text re-encoded: --from's set or UTF-8 to "
                         "--charset's."),
            .rules = kConvertRules},
           [](Options& options, const Given&) { options.convert = true; }},
    Option{{.name = "errors",
            .value = "POLICY",
            .help = N_("for --convert: strict (the default), replace, skip, escape"),
            .manual = N_("For --convert: strict (the default), replace, skip, escape."),
            .words = kPolicies.words,
            .rules = kErrorsRules},
           [](Options& options, const Given& given) { options.errors = kPolicies.Of(given); }},
    Option{{.name = "detect",
            .help = N_("tell which of ASCII, GB2312, GBK, GB 18030 each text is"),
            .manual = N_("Tell which of ASCII, GB2312, GBK, GB 18030 each text is."),
            .rules = kDetectRules},
           [](Options& options, const Given&) { options.detect = true; }},
    cli::kHelpOption<Options>,
    cli::kVersionOption<Options>,
};

// Whether bytes are one or more whole sequences of the character set's form, one
// after the other: what --internal takes.
bool IsSequences(const Charset& charset, std::string_view bytes) {
    // Each step strips the one sequence at the front, and a FormLength of 0 means the front is no
    // sequence of the set. An empty value passes. In GB 18030, 41B0A1 reads as 41 and then B0A1.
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
    // Both sets take the edition chosen by --gb18030 only here, after every option has been seen,
    // whatever the order they were given in.
    options.charset = Charset(options.charset.set, options.edition);
    if (options.from) {
        options.from = Charset(options.from->set, options.edition);
    }
    // Each option about the text read fails when Options reports that no text is read.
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
    // An unset --errors counts as strict, so --convert --strict passes, while --convert --strict
    // --errors=skip fails.
    if (options.convert && options.strict &&
        options.errors.value_or(ErrorPolicy::kStrict) != ErrorPolicy::kStrict) {
        FailArgument("--strict", N_("no other --errors than strict"));
    }
}

} // namespace

void CheckOperands(Options& options) {
    // With no operands this fails unless --steps is given, which then reads its one code from
    // standard input. Each operand is checked with a label such as "--code 1601" for the message,
    // and check may rewrite the operand in place.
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
                 // The code needs exactly four ASCII digits; the area and position ranges are not
                 // checked here.
                 if (code.size() != 4 || !IsDigits(code, AsciiDigits::IsDigit)) {
                     FailArgument(argument, N_("four digits AAPP, such as 1601"));
                 }
             });
        break;
    case Mode::kExchange:
        each("--exchange", N_("at least one code"),
             [](std::string& code, std::string_view argument) {
                 // This runs only after the size and hex checks pass in the || chain, so both
                 // digits exist and are valid. For example, "3021" gives 0x30 and 0x21, both
                 // within 21 to 7E.
                 const auto isByte = [&](std::size_t at) {
                     const int value = AsciiDigits::HexDigitValue(code[at]) * 16 +
                                       AsciiDigits::HexDigitValue(code[at + 1]);
                     return value >= 0x21 && value <= 0x7E;
                 };
                 if (code.size() != 4 || !IsDigits(code, IsHexDigit) || !isByte(0) || !isByte(2)) {
                     FailArgument(argument,
                                  N_("four hexadecimal digits, each byte 21-7E, such as 3021"));
                 }
                 // The code is stored in upper case, so the rows show a single form.
                 code = UpperCase(code);
             });
        break;
    case Mode::kInternal:
        each("--internal", N_("at least one code"),
             [&](std::string& code, std::string_view argument) {
                 // Blanks and tabs are removed first, so "C4 E3 BA C3" becomes C4E3BAC3 and is
                 // checked as one run.
                 std::erase_if(code, [](char c) { return c == ' ' || c == '\t'; });
                 if (code.size() % 2 != 0 || !IsDigits(code, IsHexDigit) ||
                     !IsSequences(options.charset, AsciiDigits::BytesOfHex(code))) {
                     FailArgument(argument, SequenceExpected(options.charset));
                 }
                 // The upper-case form is what a row shows for a code that names no character.
                 code = UpperCase(code);
             });
        break;
    case Mode::kArea:
        // --area takes the whole area as its input, so text or code operands are refused.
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
    // This runs after the operand checks; the edition it puts on charset is in place before
    // IsSequence below.
    CheckReading(options);
    if (!options.steps) {
        return;
    }
    // --steps writes its own lines, so only the default table format goes with it.
    if (options.format != Format::kTable) {
        FailArgument("--steps", N_("without --format"));
    }
    // With --internal and one operand, the operand must be a single sequence, not a run: C4E3
    // passes, C4E3BAC3 fails. Other code modes count each operand as one code. A text must be
    // exactly one character: 啊 passes, while 你好 counts 2 and fails.
    const bool oneCharacter =
        options.mode == Mode::kInternal && options.operands.size() == 1
            ? options.charset.IsSequence(AsciiDigits::BytesOfHex(options.operands[0]))
            : options.mode != Mode::kText ||
                  (options.operands.size() == 1 && CountCharacters(options.operands[0]) == 1);
    // None: the one character or code comes from standard input.
    if (options.operands.size() > 1 || (options.operands.size() == 1 && !oneCharacter)) {
        // No operand passes: the single character or code is then read from standard input.
        FailArgument("--steps", N_("one character or one code"));
    }
}

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    Options options;
    // ParseArguments runs the option handlers and returns the arguments left over as operands.
    options.operands = cli::ParseArguments(arguments, kOptions, "gbcode-lookup", options);
    // Operands are checked only for a run, so --help and --version answer without them.
    if (options.request == cli::Request::kRun) {
        CheckOperands(options);
    }
    return options;
}

namespace {

// Each exit status has a short text for the help and a longer one for the manual.
constexpr cli::ExitStatusText kExitStatuses[] = {
    {cli::ExitStatus::kSuccess, N_("every row had its character"),
     N_("Every row had its character.")},
    {cli::ExitStatus::kNotFound, N_("something not found, converted or read"),
     N_("A row had no match: no character, or no bytes in the character set (written "
        "after all output); or a byte sequence of the text read that is no character of "
        "--from's set, something --convert could not convert, a text --detect finds in "
        "none of the sets, a file that cannot be read.")},
    {cli::ExitStatus::kError, N_("bad input"),
     N_("Bad input: a code, exchange code or internal code of another form, an unknown "
        "option, format or character set, --steps with other than one character or code, "
        "a --glyph-bytes that is not a positive integer, invalid UTF-8 in an argument (all "
        "checked before any output, with one line on standard error naming the argument "
        "and what is expected), or invalid UTF-8 on standard input (reported with its "
        "LINE:COLUMN and byte offset when it is reached).")},
    {cli::ExitStatus::kInternalError, N_("an internal error, to report"),
     N_("An internal error of the program itself, named on standard error; please report "
        "it.")},
};

// Both the help and the manual page are built from this text.
constexpr cli::ProgramText kProgram{
    .name = "gbcode-lookup",
    .usage = N_("[OPTION...] [TEXT...]\n"
                "[OPTION...] --code AAPP...\n"
                "[OPTION...] --exchange HEX...\n"
                "[OPTION...] --internal HEX...\n"
                "[OPTION...] --area AA[-BB]\n"),
    .summary = N_("Shows the GB2312 area-position code (区位码, AAPP), exchange code\n"
                  "(国标码), internal code (机内码, the bytes in hexadecimal) and\n"
                  "Unicode code point of each character of TEXT, or of standard input\n"
                  "(UTF-8) when no TEXT is given; blanks, tabs and line ends are skipped.\n"),
    .exitStatuses = kExitStatuses,
    .examples = N_("gbcode-lookup 你好\n"
                   "gbcode-lookup --code 1601 5645 --glyph-bytes=32\n"
                   "gbcode-lookup --internal b0a1 --format=json\n"
                   "gbcode-lookup --steps 啊\n"
                   "gbcode-lookup --charset=gb18030 --format=c < strings.txt\n"),
};

} // namespace

std::string HelpText() {
    // The help and the manual are built from kProgram and the same option descriptions, so they
    // list the same options.
    return cli::HelpText(kProgram, cli::DescriptionsOf(kOptions));
}

cli::ManPageParts ManPage() {
    return cli::ManPageOf(kProgram, cli::DescriptionsOf(kOptions));
}

} // namespace gbcode::lookup
