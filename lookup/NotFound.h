#pragma once

#include "cli/TextPlace.h"
#include "core/Charset.h"
#include "lookup/Row.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace gbcode::lookup {

// A text being read, for messages: its name ("standard input", "argument 2") and the
// place of what comes next in it.
struct TextSource {
    std::string name;
    cli::TextPlace place;
};

// Why a row has no match, for standard error, translated: "code 5590 names no GB2312
// character", "U+570B 國 is not in GB2312".
std::string NotFoundMessage(const Row& row, Charset charset);

// What a run asked for and did not find, each named once, in the order first met: a
// character without bytes with how often it came and where first, however often it
// comes in a text of millions; a code that names nothing. Memory grows with the
// different characters missing, not with the text.
class NotFound {
public:
    explicit NotFound(Charset charset) : charset_(charset) {}

    // A character of a text without bytes in the character set, at the source's place.
    void NoteCharacter(char32_t character, const TextSource& source);
    // A row without a match, of a code.
    void NoteRow(const Row& row);

    bool empty() const { return characters_.empty() && rows_.empty(); }
    // The messages, a line each, translated.
    std::vector<std::string> Messages() const;

private:
    struct Missing {
        char32_t character;
        std::uint64_t count;
        std::string where; // "standard input:3:7"
    };
    Charset charset_;
    std::vector<Missing> characters_;
    std::unordered_map<char32_t, std::size_t> indexOf_;
    std::vector<std::string> rows_;
};

} // namespace gbcode::lookup
