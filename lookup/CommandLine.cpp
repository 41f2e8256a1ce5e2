#include "lookup/CommandLine.h"

#include "core/Utf8.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace gbcode::lookup {

namespace {

// The largest glyph size whose offsets, up to that of code 9494, fit in 64 bits.
constexpr std::uint64_t kMaxGlyphBytes = std::numeric_limits<std::uint64_t>::max() / (94 * 94);

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsFourOf(std::string_view text, bool (*isDigit)(char)) {
    return text.size() == 4 && std::all_of(text.begin(), text.end(), isDigit);
}

Format ParseFormat(std::string_view argument, std::string_view value) {
    if (value == "table") {
        return Format::kTable;
    }
    if (value == "csv") {
        return Format::kCsv;
    }
    if (value == "json") {
        return Format::kJson;
    }
    if (value == "c") {
        return Format::kC;
    }
    throw UsageError(std::string(argument) + ": expected --format=table, csv, json or c");
}

std::uint64_t ParseGlyphBytes(std::string_view argument, std::string_view value) {
    const auto fail = [&](std::string_view expected) {
        throw UsageError(std::string(argument) + ": expected --glyph-bytes=N, N " +
                         std::string(expected));
    };
    if (value.empty() || !std::all_of(value.begin(), value.end(), IsDigit)) {
        fail("a positive integer");
    }
    std::uint64_t bytes = 0;
    for (const char digit : value) {
        if (bytes > (kMaxGlyphBytes - static_cast<std::uint64_t>(digit - '0')) / 10) {
            fail("at most " + std::to_string(kMaxGlyphBytes));
        }
        bytes = bytes * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (bytes == 0) {
        fail("a positive integer");
    }
    return bytes;
}

// What follows the "=" of an option, empty without one.
std::string_view ValueOf(std::string_view option) {
    const std::size_t equals = option.find('=');
    return equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
}

void SetMode(Options& options, Mode mode, std::string_view argument) {
    if (options.mode != Mode::kText) {
        throw UsageError(std::string(argument) + ": expected one of --code and --internal");
    }
    options.mode = mode;
}

// Codes and internal codes are checked once all arguments are read, since --code and
// --internal may come after them.
void CheckOperands(Options& options) {
    if (options.mode == Mode::kCode) {
        for (const std::string& code : options.operands) {
            if (!IsFourOf(code, IsDigit)) {
                throw UsageError("--code " + code + ": expected four digits AAPP, such as 1601");
            }
        }
    } else if (options.mode == Mode::kInternal) {
        for (std::string& internal : options.operands) {
            if (!IsFourOf(internal, IsHexDigit)) {
                throw UsageError("--internal " + internal +
                                 ": expected four hexadecimal digits, such as B0A1");
            }
            std::transform(internal.begin(), internal.end(), internal.begin(),
                           [](char c) { return c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c; });
        }
    } else {
        return;
    }
    if (options.operands.empty()) {
        throw UsageError(options.mode == Mode::kCode ? "--code: expected at least one code AAPP"
                                                     : "--internal: expected at least one code");
    }
}

} // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
    // Messages quote arguments, and output is UTF-8: so they are checked first of all.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::size_t valid = Utf8::ValidLength(arguments[i]);
        if (valid != arguments[i].size()) {
            throw UsageError("argument " + std::to_string(i + 1) +
                             ": expected UTF-8, invalid at byte offset " + std::to_string(valid));
        }
    }
    Options options;
    bool operandsOnly = false;
    for (const std::string& argument : arguments) {
        const std::string_view view = argument;
        if (operandsOnly || !view.starts_with("-") || view == "-") {
            options.operands.push_back(argument);
        } else if (view == "--") {
            operandsOnly = true;
        } else if (view == "--help" || view == "--version") {
            if (arguments.size() != 1) {
                throw UsageError(argument + ": expected alone");
            }
            options.mode = view == "--help" ? Mode::kHelp : Mode::kVersion;
        } else if (view == "--code") {
            SetMode(options, Mode::kCode, view);
        } else if (view == "--internal") {
            SetMode(options, Mode::kInternal, view);
        } else if (view == "--format" || view.starts_with("--format=")) {
            options.format = ParseFormat(view, ValueOf(view));
        } else if (view == "--glyph-bytes" || view.starts_with("--glyph-bytes=")) {
            options.glyphBytes = ParseGlyphBytes(view, ValueOf(view));
        } else {
            throw UsageError(argument + ": unknown option; see gbcode-lookup --help");
        }
    }
    CheckOperands(options);
    return options;
}

} // namespace gbcode::lookup
