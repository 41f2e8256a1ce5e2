#pragma once

#include "cli/Help.h"
#include "cli/Options.h"
#include "core/Charset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gbcode::lookup {

enum class Mode { kText, kCode, kExchange, kInternal, kArea };
enum class Format { kTable, kCsv, kJson, kC, kHtml };

// What --convert writes for a byte sequence or a character that does not convert; each
// is named on standard error all the same.
enum class ErrorPolicy {
    // Nothing more: the conversion stops there, what came before it written.
    kStrict,
    // U+FFFD decoding, "?" encoding.
    kReplace,
    kSkip,
    // As Python's "backslashreplace": \xNN for each byte that is no character, and for
    // a character the set has no bytes for \xNN (up to U+00FF), \uNNNN or \UNNNNNNNN.
    kEscape,
};

struct Options {
    cli::Request request = cli::Request::kRun;
    Mode mode = Mode::kText;
    Format format = Format::kTable;
    Charset charset = Charset::kGb2312;
    // Whether --charset was given, which --convert with --from writes instead of UTF-8.
    bool charsetGiven = false;
    // Bytes of one glyph for the offset column; 0: no offset column.
    std::uint64_t glyphBytes = 0;
    // --area: the areas, 1-94, from first to last.
    int firstArea = 0;
    int lastArea = 0;
    // The worked conversion of the one operand instead of rows.
    bool steps = false;
    // The TEXT arguments, or the codes (hexadecimal ones in upper case, blanks left
    // out), in order.
    std::vector<std::string> operands;

    // The character set of the text read (--from, in --gb18030's edition); none: UTF-8.
    std::optional<Charset> from;
    // --gb18030, for the character sets once all options are read.
    Gb18030::Edition edition = Gb18030::Edition::k2022;
    // The files to read (--input) instead of standard input, in order.
    std::vector<std::string> inputs;
    // Stop at the first byte sequence of the text read that is no character.
    bool strict = false;
    // The text read re-encoded instead of rows, from --from's set (or UTF-8) to
    // --charset's (or, with --from and no --charset, UTF-8); errors, as --errors says
    // (strict unless given).
    bool convert = false;
    std::optional<ErrorPolicy> errors;
    // Which character set each text read is in, instead of rows.
    bool detect = false;

    // Whether the run reads standard input or --input's files: rows of no TEXT or codes.
    bool ReadsText() const { return mode == Mode::kText && operands.empty(); }
};

// The options of the arguments after the program name. Every argument is checked
// here, before anything is written; throws cli::Error, naming the first bad one.
Options ParseCommandLine(const std::vector<std::string>& arguments);

// Checks the operands as what the options say they are (codes in upper case then),
// with --steps one character or code, or none yet; throws cli::Error. Codes are
// checked once all arguments are read, since the options that say what they are may
// come after them.
void CheckOperands(Options& options);

// The text of --help, translated.
std::string HelpText();

// The parts of the man page made from the option table, translated.
cli::ManPageParts ManPage();

} // namespace gbcode::lookup
