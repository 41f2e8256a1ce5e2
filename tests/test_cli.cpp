/*
 * Tests the command-line layer end to end. Substitute fills numbered places in a message.
 * ParseArguments reads GNU-style arguments against a table of Option<Settings>, applying each
 * through Record and then checking the rules between options. OptionsHelp, OptionsManual, HelpText
 * and ManPageOf build --help text and man-page troff from the same descriptions. RunProgram and
 * Messages turn outcomes and exceptions into exit statuses and prefixed one-line messages, and
 * TextPlace counts lines, columns and bytes. Each table of cases is looped, and the pattern or
 * first argument is streamed so that a failure names its case.
 */
#include "cli/Error.h"
#include "cli/Help.h"
#include "cli/Localisation.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Program.h"
#include "cli/TextPlace.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace gbcode::cli {
namespace {

// A pattern for Substitute with the arguments "--code 160" and "four digits", and the text it
// should give.
struct SubstituteCase {
    const char* pattern;
    std::string expected;
};

// In order and reordered, as a translation may; what names no argument stays as it is.
const SubstituteCase kSubstituteCases[] = {
    {"{1}: expected {2}", "--code 160: expected four digits"},
    {"{2}，{1}", "four digits，--code 160"},
    {"{1}{1}", "--code 160--code 160"},
    {"{3} {0} {} {1", "{3} {0} {} {1"},
    {"}{1}{", "}--code 160{"},
    {"", ""},
};

// As the cases show, {1} is the first argument, so numbering starts at one; {0}, {3} past the two
// arguments, {} and an unclosed "{1" are all left as written.
TEST(Substitute, PutsEachArgumentInItsPlace) {
    for (const SubstituteCase& c : kSubstituteCases) {
        EXPECT_EQ(Substitute(c.pattern, {"--code 160", "four digits"}), c.expected) << c.pattern;
    }
}

// A program's settings as a table of options fills them in.
struct Settings {
    Request request = Request::kRun;
    // One entry per option applied, in the order the options were given.
    std::vector<std::string> applied;
};

// The words --format accepts; the index of the one matched becomes the word, so csv gives 1 and
// json gives 2, and "CSV" also matches word 1.
constexpr std::array<std::string_view, 3> kFormatWords = {"table", "csv", "json"};

// Joins the argument as typed, the value and the word index with '|'; a separate value is part of
// the argument, so "-o" "out.c" gives "-o out.c|out.c|0", and an option without a value gives an
// empty value and word 0.
void Record(Settings& settings, const Given& given) {
    settings.applied.push_back(given.argument + "|" + std::string(given.value) + "|" +
                               std::to_string(given.word));
}

// "--fo" is a prefix of both format and font, so it is ambiguous, while "--c" and "--form" each
// pick one option; backup's value can only be given with '='.
constexpr std::array kOptions = {
    Option<Settings>{{.name = "code", .help = "the arguments are codes"}, Record},
    Option<Settings>{{.name = "format",
                      .value = "FORMAT",
                      .help = "table or csv,\nor json",
                      .words = kFormatWords},
                     Record},
    Option<Settings>{{.name = "font", .value = "FILE", .help = "a font"}, Record},
    Option<Settings>{{.name = "output", .shortName = 'o', .value = "FILE", .help = "the file"},
                     Record},
    Option<Settings>{{.name = "all", .shortName = 'a', .help = "every one"}, Record},
    Option<Settings>{
        {.name = "backup", .value = "SUFFIX", .help = "keep it", .optionalValue = true}, Record},
    kHelpOption<Settings>,
};

// What a command line gives: each option applied as "ARGUMENT|VALUE|WORD", the
// operands after " ; ", or the message of the error it throws.
std::string Parsed(std::vector<std::string> arguments) {
    Settings settings;
    try {
        // The operands are the arguments that are neither options nor their values, kept in order.
        const std::vector<std::string> operands =
            ParseArguments(arguments, kOptions, "gbcode-test", settings);
        std::string text;
        for (const std::string& applied : settings.applied) {
            text += applied + " ";
        }
        // The ';' is always written, so the applied options stand left of it and the operands
        // right of it even when either is empty, e.g. "--format json|json|2 ;".
        text += ";";
        for (const std::string& operand : operands) {
            text += " " + operand;
        }
        return text;
    } catch (const Error& error) {
        // The message alone; the program's name is added only by Messages.
        return error.what();
    }
}

// Arguments and what they should give; the rule cases reuse it with "ok" or an error message.
struct ParseCase {
    std::vector<std::string> arguments;
    std::string parsed;
};

// GNU's syntax, as every user's fingers know it.
const ParseCase kParseCases[] = {
    {{"--code", "1601"}, "--code||0 ; 1601"},
    {{"--format=csv", "啊"}, "--format=csv|csv|1 ; 啊"},
    {{"--format", "json"}, "--format json|json|2 ;"},
    {{"--format=CSV"}, "--format=CSV|CSV|1 ;"},
    {{"--form=csv"}, "--form=csv|csv|1 ;"},
    {{"--fo=csv"}, "--fo: ambiguous option; it could be --format or --font"},
    {{"--c"}, "--c||0 ;"},
    {{"--code=1601"}, "--code=1601: --code takes no value"},
    {{"--codes"}, "--codes: unknown option; see gbcode-test --help"},
    {{"--format=xml"}, "--format=xml: expected --format=table, csv or json"},
    {{"--format"}, "--format: expected --format=table, csv or json"},
    {{"--font="}, "--font=: expected --font=FILE"},
    {{"--font=a=b"}, "--font=a=b|a=b|0 ;"},
    {{"-o", "out.c", "x"}, "-o out.c|out.c|0 ; x"},
    {{"-oout.c"}, "-oout.c|out.c|0 ;"},
    {{"-ao", "f"}, "-a||0 -o f|f|0 ;"},
    {{"-ax"}, "-x: unknown option; see gbcode-test --help"},
    {{"-o"}, "-o: expected --output=FILE"},
    {{"x", "--code", "y"}, "--code||0 ; x y"},
    {{"--", "--code", "-"}, "; --code -"},
    {{"-"}, "; -"},
    {{"--help", "x"}, "--help: expected alone"},
    {{"--code", "\xB0\xA1"}, "argument 2: expected UTF-8, invalid at byte offset 0"},
    {{"--backup", "x"}, "--backup||0 ; x"},
    {{"--backup=.orig", "x"}, "--backup=.orig|.orig|0 ; x"},
    {{"--backup="}, "--backup=: expected --backup[=SUFFIX]"},
};

// The cases show that a value follows '=' or comes as the next argument, and that only the first
// '=' splits ("a=b"). An empty value after '=' is refused. Short options cluster ("-ao f"), a
// short value may be attached ("-oout.c"), and operands may come before options. "--" ends the
// options, and a lone "-" is an operand. --help must stand alone, and a non-UTF-8 argument is
// reported by its one-based position.
TEST(ParseArguments, ReadsGnuSyntax) {
    for (const ParseCase& c : kParseCases) {
        EXPECT_EQ(Parsed(c.arguments), c.parsed) << c.arguments.front();
    }
}

// Rules between options: what one needs, what it excludes (of another's words, by the
// last given), what it comes alone with; the message quotes the option as typed.
constexpr std::string_view kCsv[] = {"csv"};
// The options --code may be given beside while still counting as alone.
constexpr std::string_view kOutput[] = {"output"};
// --all excludes --format only when the last --format given has the word csv, matched in any case;
// so "--all --format=csv --format=table" passes.
constexpr Rule kAllRules[] = {
    {.excludes = "format", .words = kCsv, .expected = "no --format=csv with --all"}};
// --font with no --output anywhere on the line fails, and the message quotes --font as typed.
constexpr Rule kFontRules[] = {{.needs = "output", .expected = "-o FILE too"}};
constexpr std::string_view kJson[] = {"json"};
// The need applies only when the last --format's word is json, and the message quotes that last
// --format, e.g. "--form=json".
constexpr Rule kFormatRules[] = {{.when = kJson, .needs = "output", .expected = "-o FILE too"}};
// Any other option and any operand break "alone": "--code x" and "--all --code" both fail, while
// "--code -o x" passes.
constexpr Rule kCodeRules[] = {{.aloneBut = kOutput, .alone = true, .expected = "alone"}};
constexpr std::array kRuledOptions = {
    Option<Settings>{{.name = "code", .help = "", .rules = kCodeRules}, Record},
    Option<Settings>{
        {.name = "format", .value = "FORMAT", .words = kFormatWords, .rules = kFormatRules},
        Record},
    Option<Settings>{{.name = "font", .value = "FILE", .rules = kFontRules}, Record},
    Option<Settings>{{.name = "output", .shortName = 'o', .value = "FILE"}, Record},
    Option<Settings>{{.name = "all", .rules = kAllRules}, Record},
};

// Only whether parsing and its rules succeed matters here, so the operands are dropped and success
// gives "ok".
std::string ParsedByRules(std::vector<std::string> arguments) {
    Settings settings;
    try {
        ParseArguments(arguments, kRuledOptions, "gbcode-test", settings);
        return "ok";
    } catch (const Error& error) {
        return error.what();
    }
}

const ParseCase kRuleCases[] = {
    {{"--all", "--format=csv"}, "--all: expected no --format=csv with --all"},
    {{"--format=CSV", "--al"}, "--al: expected no --format=csv with --all"},
    {{"--all", "--format=csv", "--format=table"}, "ok"},
    {{"--all", "--format=table"}, "ok"},
    {{"--format=JSON", "--format=csv", "--form=json"}, "--form=json: expected -o FILE too"},
    {{"--format=json", "--format=csv"}, "ok"},
    {{"--format=json", "-o", "x"}, "ok"},
    {{"--font=f"}, "--font=f: expected -o FILE too"},
    {{"--font", "f", "-ox"}, "ok"},
    {{"--code", "-o", "x"}, "ok"},
    {{"--code"}, "ok"},
    {{"--code", "x"}, "--code: expected alone"},
    {{"--all", "--code"}, "--code: expected alone"},
};

// The message always quotes the option that owns the rule, wherever it stands: "--format=CSV --al"
// reports "--al".
TEST(ParseArguments, ChecksTheRulesBetweenOptions) {
    for (const ParseCase& c : kRuleCases) {
        EXPECT_EQ(ParsedByRules(c.arguments), c.parsed) << c.arguments.front();
    }
}

// Each line is two blanks, then "-o, " or four blanks, then the long name with =VALUE or [=VALUE].
// Help starts two columns past the widest name, "--backup[=SUFFIX]", so it starts at column 26.
// Further lines of help after '\n' are indented to that column.
TEST(OptionsHelp, AlignsEachHelpAndItsFurtherLinesBesideShortOnes) {
    EXPECT_EQ(OptionsHelp(DescriptionsOf(kOptions)),
              "      --code             the arguments are codes\n"
              "      --format=FORMAT    table or csv,\n"
              "                         or json\n"
              "      --font=FILE        a font\n"
              "  -o, --output=FILE      the file\n"
              "  -a, --all              every one\n"
              "      --backup[=SUFFIX]  keep it\n"
              "      --help             this text, then exit\n");
}

// Each option gets .TP, its names bold with minus signs escaped as \- and its value italic. Line
// ends in the help join with a blank; the help option supplies its own longer sentence for the man
// page.
TEST(OptionsManual, GivesATaggedParagraphAnOption) {
    EXPECT_EQ(OptionsManual(DescriptionsOf(kOptions)),
              ".TP\n\\fB\\-\\-code\\fR\nthe arguments are codes\n"
              ".TP\n\\fB\\-\\-format\\fR=\\fIFORMAT\\fR\ntable or csv, or json\n"
              ".TP\n\\fB\\-\\-font\\fR=\\fIFILE\\fR\na font\n"
              ".TP\n\\fB\\-o\\fR, \\fB\\-\\-output\\fR=\\fIFILE\\fR\nthe file\n"
              ".TP\n\\fB\\-a\\fR, \\fB\\-\\-all\\fR\nevery one\n"
              ".TP\n\\fB\\-\\-backup\\fR[=\\fISUFFIX\\fR]\nkeep it\n"
              ".TP\n\\fB\\-\\-help\\fR\nThe usage and a line for each option, then exit.\n");
}

// Chinese has no blank between words: a help line broken beside one of its characters
// joins without one, where troff may break it again; an option named in the help
// keeps its minus signs.
TEST(OptionsManual, JoinsLinesAsTheLanguageWrites) {
    // As shown, a line ending on a Chinese character ("国", "、") joins with troff's \: break point
    // instead of a blank, while "--first-area" before a break joins with a blank and is set bold.
    constexpr std::array<OptionDescription, 1> kChinese = {
        {{.name = "all",
          .help = "不是文本，而是从 --first-area\n到 87 区的每个位置，国\n标码、\ngbk"}}};
    EXPECT_EQ(OptionsManual(kChinese),
              ".TP\n\\fB\\-\\-all\\fR\n不是文本，而是从 \\fB\\-\\-first\\-area\\fR "
              "到 87 区的每个位置，国\\:标码、\\:gbk\n");
}

// An option's long text, not its help line, in the man page, paragraph by paragraph,
// the options it names bold.
TEST(OptionsManual, GivesTheLongTextInParagraphs) {
    // The manual text replaces the help line: a single line end joins with a blank, a blank line
    // starts a new .IP paragraph, and --scan and -o become bold while "=rows" and a lone "-" stay
    // roman.
    constexpr std::array<OptionDescription, 1> kLong = {
        {{.name = "scan",
          .value = "SCAN",
          .help = "rows or columns",
          .manual = "Rows: each row,\nleft to right.\n\nColumns: see --scan=rows, -o -."}}};
    EXPECT_EQ(OptionsManual(kLong), ".TP\n\\fB\\-\\-scan\\fR=\\fISCAN\\fR\n"
                                    "Rows: each row, left to right.\n.IP\n"
                                    "Columns: see \\fB\\-\\-scan\\fR=rows, \\fB\\-o\\fR \\-.\n");
}

// Each status carries a short text for --help and a full sentence for the man page.
constexpr ExitStatusText kStatuses[] = {
    {ExitStatus::kSuccess, "all there", "All there."},
    {ExitStatus::kNotFound, "something missing, each named once on standard error as it is met",
     "Something missing."},
};
// Each usage line becomes one synopsis line after the program's name.
constexpr ProgramText kProgram{.name = "gbcode-test",
                               .usage = "[OPTION...] TEXT...\n--code AAPP...\n",
                               .summary = "Tests.\n",
                               .exitStatuses = kStatuses,
                               .examples = "gbcode-test x\n"};
// Only code has manual text, so the man page must fall back to all's help line.
constexpr std::array<OptionDescription, 2> kTwo = {
    {{.name = "code", .help = "codes", .manual = "Codes."}, {.name = "all", .help = "all"}}};

// Usage and exit statuses written once: --help's, the man page's.
TEST(HelpText, GivesTheUsageTheOptionsTheExitStatusesAndTheExamples) {
    // A "--help | --version" usage line is added to the given ones. With no short names, the
    // options drop the short column. The statuses join with ';' and end with a period, wrapping
    // under the text after "Exit status: ", and each example is indented by two.
    EXPECT_EQ(HelpText(kProgram, kTwo),
              "Usage: gbcode-test [OPTION...] TEXT...\n"
              "       gbcode-test --code AAPP...\n"
              "       gbcode-test --help | --version\n"
              "\n"
              "Tests.\n"
              "\n"
              "  --code  codes\n"
              "  --all   all\n"
              "\n"
              "Exit status: 0 all there; 1 something missing, each named once on standard\n"
              "             error as it is met.\n"
              "\n"
              "Examples:\n"
              "  gbcode-test x\n");
}

TEST(ManPageOf, GivesTheSynopsisOptionsAndExitStatusesOfTheSame) {
    // Synopsis lines are split by .br, with the name bold and hyphens escaped; OPTION, TEXT and
    // AAPP are italic while brackets and "..." stay roman.
    const ManPageParts parts = ManPageOf(kProgram, kTwo);
    EXPECT_EQ(parts.synopsis, "\\fBgbcode\\-test\\fR [\\fIOPTION\\fR...] \\fITEXT\\fR...\n"
                              ".br\n"
                              "\\fBgbcode\\-test\\fR \\fB\\-\\-code\\fR \\fIAAPP\\fR...\n"
                              ".br\n"
                              "\\fBgbcode\\-test\\fR \\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n");
    EXPECT_EQ(parts.options, ".TP\n\\fB\\-\\-code\\fR\nCodes.\n.TP\n\\fB\\-\\-all\\fR\nall\n");
    EXPECT_EQ(parts.exitStatus, ".TP\n0\nAll there.\n.TP\n1\nSomething missing.\n");
}

// The program's name before each message, one line each, to the file given; an
// exception of no kind of the program's is an internal error, not an abort.
TEST(RunProgram, TurnsAnErrorIntoItsMessageAndStatus) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const Messages messages("gbcode-test", file);
    // A returned status passes through as its number, here 1, and writes no message.
    EXPECT_EQ(RunProgram(messages, [] { return ExitStatus::kNotFound; }), 1);
    // An Error given no status exits with 2.
    EXPECT_EQ(RunProgram(messages, []() -> ExitStatus { throw Error("bad input"); }), 2);
    EXPECT_EQ(
        RunProgram(messages, []() -> ExitStatus { throw Error("none", ExitStatus::kNotFound); }),
        1);
    // Any other exception exits with 3 and is reported as an internal error with its what() text;
    // a thrown non-exception gets no text.
    EXPECT_EQ(RunProgram(messages, []() -> ExitStatus { throw std::out_of_range("at"); }), 3);
    EXPECT_EQ(RunProgram(messages, []() -> ExitStatus { throw 1; }), 3);
    // Writing left the position at the end, so it must go back to the start before reading.
    std::rewind(file);
    std::array<char, 256> text{};
    const std::size_t read = std::fread(text.data(), 1, text.size(), file);
    // A std::tmpfile is removed when it is closed.
    std::fclose(file);
    EXPECT_EQ(std::string(text.data(), read),
              "gbcode-test: bad input\ngbcode-test: none\ngbcode-test: internal error: at\n"
              "gbcode-test: internal error\n");
}

// A message quoting an argument with a line end stays one line.
TEST(Messages, ShowsControlCharactersEscaped) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Control characters, including DEL, are written as \x and two uppercase hex digits, so only
    // the final '\n' ends the line.
    Messages("gbcode-test", file).Write("-\n\t\x7F: unknown option");
    std::rewind(file);
    std::array<char, 64> text{};
    const std::size_t read = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    EXPECT_EQ(std::string(text.data(), read), "gbcode-test: -\\x0A\\x09\\x7F: unknown option\n");
}

struct PlaceCase {
    std::vector<std::string_view> pieces;
    // Line and column count from one, the byte offset from zero.
    Place next; // of the character after the pieces
};

// Columns in characters, not bytes; "\r\n" one line end, even cut between two pieces.
const PlaceCase kPlaceCases[] = {
    {{}, {1, 1, 0}},
    {{"ab"}, {1, 3, 2}},
    {{"温度 25℃"}, {1, 7, 12}},
    {{"a\nb"}, {2, 2, 3}},
    {{"a\r\nb"}, {2, 2, 4}},
    {{"a\r", "\nb"}, {2, 2, 4}},
    {{"\n\n"}, {3, 1, 2}},
    {{"第一\n", "第二行", "\t😀"}, {2, 6, 21}},
    {{"x\ry"}, {1, 4, 3}},
    {{"一二三\n\n四五六七\nabcdefgh\n九"}, {5, 2, 36}},
    {{std::string_view("0123456789abcdef\n\n\n\n\n\n\n\n\n\nxy")}, {11, 3, 28}},
};

// Each case is counted twice, once by whole UTF-8 pieces and once character by character after
// decoding, and both counts must agree.
TEST(TextPlace, CountsLinesColumnsAndBytes) {
    for (const PlaceCase& c : kPlaceCases) {
        TextPlace pieces;
        TextPlace characters;
        std::string text;
        for (const std::string_view piece : c.pieces) {
            pieces.PassUtf8(piece);
            text += piece;
        }
        for (std::string_view rest = text; !rest.empty();) {
            // The decoded length is the byte count of one character, so removing it moves on to
            // the next character.
            const Utf8::Decoded decoded = Utf8::DecodeNext(rest);
            characters.Pass(decoded.codePoint, static_cast<std::size_t>(decoded.length));
            rest.remove_prefix(static_cast<std::size_t>(decoded.length));
        }
        EXPECT_EQ(pieces.Next(), c.next) << text;
        EXPECT_EQ(characters.Next(), c.next) << text;
    }
}

// A character of another encoding counts as one column, whatever its bytes.
TEST(TextPlace, PassesCharactersOfAnyEncoding) {
    // Pass takes a code point and its byte count, so 温 at 2 bytes and 😀 at 4 give column 3 and
    // byte offset 6.
    TextPlace place;
    place.Pass(U'温', 2);
    place.Pass(U'😀', 4);
    EXPECT_EQ(place.Next(), (Place{1, 3, 6}));
    place.Pass(U'\n', 1);
    // After a '\n' the place moves to the next line's first column, written as "line:column".
    EXPECT_EQ(LineColumn(place.Next()), "2:1");
}

} // namespace
} // namespace gbcode::cli
