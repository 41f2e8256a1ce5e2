#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace gbcode::lookup {

// Bad input on the command line: the message names the argument and what is expected.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Mode { kText, kCode, kInternal, kHelp, kVersion };
enum class Format { kTable, kCsv, kJson, kC };

struct Options {
    Mode mode = Mode::kText;
    Format format = Format::kTable;
    // Bytes of one glyph for the offset column; 0: no offset column.
    std::uint64_t glyphBytes = 0;
    // The TEXT arguments, or the codes (internal codes in upper case), in order.
    std::vector<std::string> operands;
};

// The options of the arguments after the program name. Every argument is checked
// here, before anything is written; throws UsageError for the first bad one.
Options ParseCommandLine(const std::vector<std::string>& arguments);

} // namespace gbcode::lookup
