// Fuzz target: gbcode-lookup's command line and standard input, run as the program
// runs them. The input is the arguments, each ended by a zero byte, then, after an
// empty argument, standard input. Whatever they are, the run keeps the manual's
// promises: status 2, one line on standard error and nothing on standard output (but
// the rows before bad bytes of standard input); status 1, each thing not found named
// once (by --steps, on standard output); status 0, nothing on standard error; and
// output of a well-formed shape (but the text itself of --convert).
#include "FuzzCheck.h"
#include "FuzzRun.h"

#include "lookup/CommandLine.h"
#include "lookup/Run.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gbcode::fuzz::Lines;
using gbcode::lookup::Format;
using gbcode::lookup::Options;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The bytes of one line of a C literal, or -1 when it is not "\xHH..." alone.
long LiteralBytes(std::string_view line) {
    if (line.size() < 2 || line.front() != '"' || line.back() != '"' || (line.size() - 2) % 4) {
        return -1;
    }
    for (std::size_t i = 1; i + 1 < line.size(); i += 4) {
        if (line[i] != '\\' || line[i + 1] != 'x' || !IsHexDigit(line[i + 2]) ||
            !IsHexDigit(line[i + 3])) {
            return -1;
        }
    }
    return static_cast<long>(line.size() - 2) / 4;
}

// A C literal: one line of at most 4096 bytes, or lines of 64 but a shorter last.
bool IsLiteral(std::string_view output) {
    const std::vector<std::string_view> lines = Lines(output);
    if (lines.empty() || output.back() != '\n') {
        return false;
    }
    if (lines.size() == 1) {
        return LiteralBytes(lines[0]) >= 0 && LiteralBytes(lines[0]) <= 4096;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const long bytes = LiteralBytes(lines[i]);
        if (i + 1 < lines.size() ? bytes != 64 : bytes < 1 || bytes > 64) {
            return false;
        }
    }
    return true;
}

// The output of a whole run, by the shape its options give it: a literal, rows of csv
// (CRLF), a JSON array, lines of a table or of a text (help, steps, --detect); the text
// itself of --convert, of whatever shape.
bool IsWellFormed(std::string_view output, const Options& options) {
    if (output.empty() || options.convert) {
        return true;
    }
    if (options.request != gbcode::cli::Request::kRun || options.steps || options.detect) {
        return output.back() == '\n';
    }
    switch (options.format) {
    case Format::kC:
        return IsLiteral(output);
    case Format::kJson:
        return output.starts_with('[') && output.ends_with("]\n");
    case Format::kCsv: {
        const std::vector<std::string_view> lines = Lines(output);
        return output.back() == '\n' && std::all_of(lines.begin(), lines.end(),
                                                    [](auto line) { return line.ends_with('\r'); });
    }
    default:
        return output.back() == '\n';
    }
}

// A character without bytes, a code without a character, a file that could not be
// read, a byte sequence that is no character.
bool NamesWhatIsNotFound(std::string_view line) {
    return line.starts_with("gbcode-lookup: ") &&
           (line.find(" is not in ") != std::string_view::npos ||
            line.find(" names no ") != std::string_view::npos ||
            line.find(": cannot be read: ") != std::string_view::npos ||
            line.find(" are not ") != std::string_view::npos ||
            line.find(" is not ") != std::string_view::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    gbcode::fuzz::CommandLine run(whole);
    const gbcode::fuzz::Ran ran =
        gbcode::fuzz::RunMain("gbcode-lookup", whole, run, gbcode::lookup::Run);
    const int status = ran.status;
    const std::string& output = ran.output;
    const std::string& errors = ran.errors;
    const std::vector<std::string_view> errorLines = Lines(errors);
    const auto fail = [&](const char* promise) { return ran.Broken(promise); };
    using gbcode::fuzz::Require;
    Require(status >= 0 && status <= 2, [&] { return fail("status 0, 1 or 2"); });
    Require(errors.empty() || errors.back() == '\n', [&] { return fail("whole lines"); });
    // Files that cannot be read are named as they come, and the others still read.
    const auto unreadable = [](std::string_view line) {
        return line.find(": cannot be read: ") != std::string_view::npos;
    };
    if (status == 2) {
        // The bad input, last, after any file read before it that could not be.
        Require(!errorLines.empty() &&
                    std::all_of(errorLines.begin(), errorLines.end() - 1, unreadable),
                [&] { return fail("one line for bad input"); });
        // Rows written before bad bytes of standard input stay written.
        const bool partway = errorLines.back().starts_with("gbcode-lookup: standard input");
        Require(output.empty() || partway, [&] { return fail("nothing written for bad input"); });
        return 0;
    }
    // The mode is the arguments', as the program reads them: the output alone may take one
    // shape for another (a converted text that begins with "").
    const Options options = gbcode::lookup::ParseCommandLine(run.arguments);
    Require(IsWellFormed(output, options), [&] { return fail("well-formed output"); });
    if (status == 0) {
        Require(errors.empty(), [&] { return fail("nothing on standard error"); });
        return 0;
    }
    // --detect tells on standard output of a text that is in none of the sets (each given
    // in full or in part); --steps says why on standard output itself.
    if (options.detect && errors.empty()) {
        return 0;
    }
    if (options.steps && !output.empty()) {
        Require(errors.empty(), [&] { return fail("steps: why, on standard output alone"); });
        return 0;
    }
    // A file given twice that cannot be read is named each time it is read.
    std::vector<std::string_view> notFound;
    std::copy_if(errorLines.begin(), errorLines.end(), std::back_inserter(notFound),
                 [&](std::string_view line) { return !unreadable(line); });
    const std::set<std::string_view> distinct(notFound.begin(), notFound.end());
    Require(!errorLines.empty() && distinct.size() == notFound.size() &&
                std::all_of(errorLines.begin(), errorLines.end(), NamesWhatIsNotFound),
            [&] { return fail("each thing not found named once"); });
    Require(options.format != Format::kC || output.empty(),
            [&] { return fail("no literal with something missing"); });
    return 0;
}
