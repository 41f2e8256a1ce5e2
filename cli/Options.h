#pragma once

#include "cli/Localisation.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The options of a command-line program, each described once in a table: the parser,
// --help, the "expected ..." messages and the OPTIONS section of the man pages are all
// made from it.
namespace gbcode::cli {

// What the parser hands an option's action.
struct Given {
    // The option as typed, for messages: "--format=csv", "--format csv", "-o out".
    std::string argument{};
    // The value; empty for an option that takes none.
    std::string_view value{};
    // For an option that takes one of its words: the index of the word given.
    std::size_t word = 0;
};

// A word an option takes, and the value it stands for.
template <typename Value> struct Choice {
    std::string_view word;
    Value value;
};

// The words of an option that takes one of them, each with its value: the words for
// the table (OptionDescription::words), the values for the option's action.
template <typename Value, std::size_t N> struct Choices {
    std::array<std::string_view, N> words;
    std::array<Value, N> values;

    // The value of the word given.
    constexpr const Value& Of(const Given& given) const { return values[given.word]; }
};

// Choices from {word, value} pairs: MakeChoices<Format>({{"c", Format::kC}, ...}).
template <typename Value, std::size_t N>
constexpr Choices<Value, N> MakeChoices(const Choice<Value> (&pairs)[N]) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return Choices<Value, N>{{pairs[I].word...}, {pairs[I].value...}};
    }
    (std::make_index_sequence<N>());
}

// A rule between options, which the parser checks once every argument is read: an
// option given needs another, or is not given with another, or comes alone but for
// some others; a message names the option as typed, with what was expected.
struct Rule {
    // Of an option that takes words, only when the word it holds (its last) is one of
    // these; empty: always.
    std::span<const std::string_view> when{};
    // The other option's name: the one it needs, or the one it is not given with.
    std::string_view needs{};
    std::string_view excludes{};
    // Of another option that takes words, only when the word it holds (its last) is
    // one of these; empty: given at all.
    std::span<const std::string_view> words{};
    // The option comes with no operand and no other option but these.
    std::span<const std::string_view> aloneBut{};
    bool alone = false;
    // What the message says was expected, untranslated (marked with N_).
    const char* expected = "";
};

// An option, apart from what it does.
struct OptionDescription {
    // "format" for --format, without the dashes.
    std::string_view name{};
    // 'o' for -o; 0 for none.
    char shortName = 0;
    // What the help shows after "=" ("FORMAT"); empty for an option that takes no value.
    std::string_view value{};
    // The line of --help, untranslated (marked for xgettext with N_).
    const char* help = "";
    // The man page's text, untranslated: paragraphs apart by a blank line, the lines
    // of each joined; "" for the help line.
    const char* manual = "";
    // The words the value is one of, compared without regard to the case of Latin
    // letters; empty when any value goes (the action checks it).
    std::span<const std::string_view> words{};
    // The value may be left out ("--backup" or "--backup=SUFFIX"); given, it is given
    // with "=", never as the next argument.
    bool optionalValue = false;
    // What the option needs of the others, or excludes.
    std::span<const Rule> rules{};

    bool TakesValue() const { return !value.empty(); }
};

// An option of a program whose settings are a Settings, with what it does to them.
template <typename Settings> struct Option {
    OptionDescription description;
    // Applies the option, or throws Error (FailArgument) for a bad value.
    void (*apply)(Settings&, const Given&);
};

// One argument of a command line as the parser reads it: an operand, or an option of
// the table (its index) with what it was given.
struct ReadArgument {
    bool operand;
    std::string_view text{}; // an operand
    std::size_t option = 0;  // an option's index in the table
    Given given{};           // an option's
};

// Throws Error for the first option read that breaks one of its rules.
void CheckRules(std::span<const ReadArgument> read,
                std::span<const OptionDescription> descriptions);

// The arguments after the program's name, read with GNU's syntax: "--name=VALUE" and
// "--name VALUE", any unambiguous prefix of a name, "-x", "-xVALUE" and "-x VALUE",
// short options that take no value run together ("-ab"), "--" ending the options, "-"
// an operand, options and operands in any order; an option whose value is optional
// takes one only after "=". They are checked to be UTF-8 first of
// all, since messages quote them and output is UTF-8. Throws Error naming the first
// argument that is not, that names no option or more than one, or whose value is
// missing, not wanted or not one of the option's words.
std::vector<ReadArgument> ReadArguments(std::span<const std::string> arguments,
                                        std::span<const OptionDescription> descriptions,
                                        std::string_view program);

template <typename Settings, std::size_t N>
std::array<OptionDescription, N> DescriptionsOf(const std::array<Option<Settings>, N>& table) {
    std::array<OptionDescription, N> descriptions;
    for (std::size_t i = 0; i < N; ++i) {
        descriptions[i] = table[i].description;
    }
    return descriptions;
}

// What a run is asked for: its work, or --help or --version, which every program
// answers alike (AnswerRequest).
enum class Request { kRun, kHelp, kVersion };

// The two options every program has; its settings hold a Request named request.
template <typename Settings>
constexpr Option<Settings> kHelpOption{
    {.name = "help",
     .help = N_("this text, then exit"),
     .manual = N_("The usage and a line for each option, then exit.")},
    [](Settings& settings, const Given&) { settings.request = Request::kHelp; }};
template <typename Settings>
constexpr Option<Settings> kVersionOption{
    {.name = "version",
     .help = N_("the version, then exit"),
     .manual = N_("The program's name and version, then exit.")},
    [](Settings& settings, const Given&) { settings.request = Request::kVersion; }};

// --help or --version given with other arguments.
[[noreturn]] void FailAlone(std::string_view argument);

// Reads the arguments and applies each option in turn to settings, then checks the
// options' rules; returns the operands. --help and --version must come alone.
template <typename Settings, std::size_t N>
std::vector<std::string> ParseArguments(std::span<const std::string> arguments,
                                        const std::array<Option<Settings>, N>& table,
                                        std::string_view program, Settings& settings) {
    const std::array<OptionDescription, N> descriptions = DescriptionsOf(table);
    std::vector<std::string> operands;
    const std::vector<ReadArgument> read = ReadArguments(arguments, descriptions, program);
    for (const ReadArgument& argument : read) {
        if (argument.operand) {
            operands.emplace_back(argument.text);
            continue;
        }
        table[argument.option].apply(settings, argument.given);
        if (settings.request != Request::kRun && arguments.size() != 1) {
            FailAlone(argument.given.argument);
        }
    }
    if (settings.request == Request::kRun) {
        CheckRules(read, descriptions);
    }
    return operands;
}

// Bad input in an argument: throws Error with "ARGUMENT: expected EXPECTED", the
// latter untranslated (marked with N_) and translated here.
[[noreturn]] void FailArgument(std::string_view argument, const char* expected);

// What an option expects, as its messages say it: "--format=table, csv, json or c" for
// one that takes words, "--size=N" for another, translated.
std::string Expected(const OptionDescription& description);

// The options block of --help, translated: each option at the start of a line
// indented by two ("-o, --output=FILE", or "    --format=FORMAT" beside short ones),
// its help line beside it at a common column.
std::string OptionsHelp(std::span<const OptionDescription> descriptions);

// The options as the OPTIONS section of a man page, translated: a tagged paragraph an
// option, of its man page's text (else its help), the names of options in it bold.
std::string OptionsManual(std::span<const OptionDescription> descriptions);

// A man page's text, translated: its paragraphs apart by a blank line (".IP" between
// them in the roff), the lines of each joined as the language writes, the names of
// options bold.
std::string ManualText(std::string_view text);

} // namespace gbcode::cli
