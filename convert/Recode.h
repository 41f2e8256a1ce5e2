#pragma once

#include "cli/TextPlace.h"
#include "convert/CommandLine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A file's bytes from one encoding to another, whole or not at all, a block at a time.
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
        // The new content has been written whole.
        kConverted,
        // The file is in the target encoding as it is; nothing was written.
        kAlready,
        // Something did not convert (problems' first) and the policy is strict.
        kLeft,
    };
    Outcome outcome = Outcome::kAlready;
    // What the file was read as.
    Encoding from;
    // Lines that hold a character beyond ASCII, which in a GB text is a Chinese one.
    std::uint64_t linesWithChinese = 0;
    // What did not convert: the one that left the file, or each one replaced or escaped.
    std::vector<Problem> problems;
};

// Up to size bytes of the file from offset at into, fewer only at its end; throws
// cli::Error with the system's reason.
using ReadAt = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t size)>;

// Where the new content goes as it is made: only once it differs from the file's own
// bytes, from its first byte on.
class NewContent {
public:
    virtual ~NewContent() = default;
    virtual void Write(std::string_view bytes) = 0;
    // What was written is not the content: a reading given up, a file left.
    virtual void Drop() = 0;
};

// What a file's bytes are in the options' target, read a block at a time, so that a
// file of any size takes the same memory: read as --from says (auto: UTF-8 when they
// are UTF-8 whole, else the smallest GB set that decodes them whole), re-encoded
// character by character, line ends as they are; a byte-order mark at the start is no
// character, written again as --bom says. With --from=auto a reading is tried as it is
// written, and given up (out dropped) at its first bad sequence for the next.
Recoded Recode(const ReadAt& read, const Options& options, NewContent& out);

} // namespace gbcode::convert
