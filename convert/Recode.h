#pragma once

#include "cli/TextPlace.h"
#include "convert/CommandLine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes from one encoding to another, whole or not at all.
namespace gbcode::convert {

// Something of a file that does not convert, and where it is.
struct Problem {
    cli::Place place{};
    // Bytes that are no character of the encoding read; empty for a character.
    std::string bytes{};
    // A character the target has no bytes for.
    char32_t character = 0;
    // The encoding the bytes are not of, or the one the character is not in.
    Encoding encoding{};
    // With --from=auto, the encoding of the furthest reading that the file is not
    // whole: the bytes are no character of it, and the file is not the other either.
    bool notOther = false;
    Encoding other{};
};

struct Recoded {
    enum class Outcome {
        // bytes hold the new content.
        kConverted,
        // The file is in the target encoding as it is.
        kAlready,
        // Something did not convert (problems' first) and the policy is strict.
        kLeft,
    };
    Outcome outcome = Outcome::kAlready;
    // What the file was read as.
    Encoding from;
    std::string bytes{};
    // Lines that hold a character beyond ASCII, which in a GB text is a Chinese one.
    std::uint64_t linesWithChinese = 0;
    // What did not convert: the one that left the file, or each one replaced or escaped.
    std::vector<Problem> problems;
};

// What a file's bytes are in the options' target: read as --from says (auto: UTF-8
// when they are UTF-8 whole, else the smallest GB set that decodes them whole),
// re-encoded character by character, line ends as they are; a UTF-8 byte-order mark
// at the start is no character, written again as --bom says.
Recoded Recode(std::string_view data, const Options& options);

} // namespace gbcode::convert
