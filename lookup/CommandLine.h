#pragma once

#include "cli/Options.h"
#include "core/Charset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gbcode::lookup {

enum class Mode { kText, kCode, kExchange, kInternal };
enum class Format { kTable, kCsv, kJson, kC };

struct Options {
    cli::Request request = cli::Request::kRun;
    Mode mode = Mode::kText;
    Format format = Format::kTable;
    Charset charset = Charset::kGb2312;
    // Bytes of one glyph for the offset column; 0: no offset column.
    std::uint64_t glyphBytes = 0;
    // The worked conversion of the one operand instead of rows.
    bool steps = false;
    // The TEXT arguments, or the codes (hexadecimal ones in upper case), in order.
    std::vector<std::string> operands;
};

// The options of the arguments after the program name. Every argument is checked
// here, before anything is written; throws cli::Error, naming the first bad one.
Options ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, translated.
std::string HelpText();

// The OPTIONS section of the man page, translated.
std::string OptionsManual();

} // namespace gbcode::lookup
