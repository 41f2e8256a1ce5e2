#pragma once

#include "cli/Error.h"
#include "cli/Options.h"

#include <span>
#include <string>
#include <string_view>

// What --help and a man page both say of a program, written once: the forms of its
// command line and what its exit statuses mean, beside its option table.
namespace gbcode::cli {

// An exit status: a few words for --help, a paragraph for the man page, untranslated
// (marked with N_).
struct ExitStatusText {
    ExitStatus status;
    const char* help;
    const char* manual;
};

struct ProgramText {
    std::string_view name;
    // The forms of the command line after the name, a line each, untranslated;
    // "--help | --version" follows them.
    const char* usage;
    // What the program does, for --help: lines of a terminal, untranslated.
    const char* summary;
    std::span<const ExitStatusText> exitStatuses;
    // Lines of examples for --help, untranslated; "" for none.
    const char* examples = "";
};

// --help, translated: the usage, the summary, each option's short help, the exit
// statuses and the examples.
std::string HelpText(const ProgramText& program, std::span<const OptionDescription> options);

// The parts of a man page made from the same, in the roff of a man page, translated.
struct ManPageParts {
    // The SYNOPSIS section's text: the usage, its options bold, what stands for a value
    // in italics.
    std::string synopsis;
    // The OPTIONS section: a tagged paragraph an option, of its long text.
    std::string options;
    // The EXIT STATUS section: a tagged paragraph a status.
    std::string exitStatus;
};
ManPageParts ManPageOf(const ProgramText& program, std::span<const OptionDescription> options);

} // namespace gbcode::cli
