#pragma once

#include "cli/Help.h"
#include "cli/Options.h"
#include "core/Charset.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gbcode::convert {

// A text encoding a file is read or written in: UTF-8, or one of the GB sets.
struct Encoding {
    // None: UTF-8.
    std::optional<Charset> gb;

    bool operator==(const Encoding&) const = default;
    // As people write it: "UTF-8", "GBK", "GB 18030".
    std::string_view Name() const { return gb ? gb->Name() : std::string_view("UTF-8"); }
};

// What is written for a byte sequence or a character that does not convert.
enum class ErrorPolicy {
    // Nothing: the file is left as it is.
    kStrict,
    // U+FFFD decoding (or "?" where the target lacks it), "?" encoding.
    kReplace,
    // As Python's "backslashreplace": \xNN for each byte that is no character, \uNNNN or
    // \UNNNNNNNN for a character the target has no bytes for.
    kEscape,
};

// What becomes of a UTF-8 byte-order mark in a UTF-8 file written.
enum class Bom { kKeep, kAdd, kRemove };

enum class ReportFormat { kText, kCsv, kJson };

struct Options {
    cli::Request request = cli::Request::kRun;
    Encoding to{};
    // None: each file's own, as it decodes whole.
    std::optional<Encoding> from;
    // --gb18030, for the GB sets once all options are read.
    Gb18030::Edition edition = Gb18030::Edition::k2022;
    ErrorPolicy errors = ErrorPolicy::kStrict;
    Bom bom = Bom::kKeep;
    ReportFormat report = ReportFormat::kText;
    bool dryRun = false;
    // The suffix of the copy of each file's original kept beside it; none: no copy.
    std::optional<std::string> backup;
    // Globs a file found in a folder must match one of (none: any), and must match none of.
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    std::vector<std::string> paths;
};

// The options of the arguments after the program name, every one checked before
// anything is read or written; throws cli::Error naming the first bad one.
Options ParseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, translated.
std::string HelpText();

// The parts of the man page made from the option table, translated.
cli::ManPageParts ManPage();

} // namespace gbcode::convert
