#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The options of a command-line program, described once: the parser finds them
// here and --help lists them from here (the man pages are tested to list the same).
namespace gbcode::cli {

struct Option {
    // "--format", as typed before any "=".
    std::string_view name;
    // What follows "=" in the help ("FORMAT"); empty for an option that takes no value.
    std::string_view value;
    // The help text, untranslated (marked for xgettext with N_); lines end in '\n'
    // but the last.
    const char* help;

    bool TakesValue() const { return !value.empty(); }
};

// The option an argument starting with "--" names, with its value (what follows the
// first "=", empty without one); nullptr when there is none of that name, or when a
// value is given to an option that takes none.
struct FoundOption {
    const Option* option;
    std::string_view value;
};
FoundOption FindOption(std::span<const Option> options, std::string_view argument);

// One argument of a command line, as ReadArguments sorts it.
struct Argument {
    std::string_view text;
    // An operand: an argument that does not start with "-", "-" itself, or any after "--".
    bool operand;
    // For an option, the one it names, with its value.
    FoundOption found;
};

// The arguments after the program's name, in order, "--" left out. They are checked to
// be UTF-8 first of all, since messages quote them and output is UTF-8: throws Error
// naming the first that is not.
std::vector<Argument> ReadArguments(std::span<const std::string> arguments,
                                    std::span<const Option> options);

// Bad input in an argument: throws Error with "ARGUMENT: expected EXPECTED", the
// latter untranslated (marked with N_) and translated here.
[[noreturn]] void FailArgument(std::string_view argument, const char* expected);

// The value of the word an option's value is, among those it takes; FailArgument with
// expected for any other.
template <typename Value, std::size_t N>
Value Choice(std::string_view argument, std::string_view value,
             const std::array<std::pair<std::string_view, Value>, N>& choices,
             const char* expected) {
    for (const auto& [word, choice] : choices) {
        if (value == word) {
            return choice;
        }
    }
    FailArgument(argument, expected);
}

// The options block of --help, translated: each option at the start of a line
// indented by two, its help beside it at a common column.
std::string OptionsHelp(std::span<const Option> options);

} // namespace gbcode::cli

// Marks an untranslated message for xgettext where it is kept, to be translated where
// it is used (with Tr).
#define N_(message) message
