#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Where a character stands in a text, for messages that point a reader at it.
namespace gbcode::cli {

// LINE:COLUMN as editors and compilers count them, 1-based, the column in characters;
// and the offset of the character's first byte.
struct Place {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    std::uint64_t offset = 0;

    bool operator==(const Place&) const = default;
};

// "LINE:COLUMN".
std::string LineColumn(const Place& place);

// Follows a text from its start, character by character or piece by piece as
// ReadCharacters hands it, and tells the place of the character that comes next.
// A line ends at "\n"; the "\r" of "\r\n" is the last character of its line, so
// "\r\n" is one line end, as is "\n".
class TextPlace {
public:
    const Place& Next() const { return next_; }

    // Past one character of the given number of bytes, in any encoding.
    void Pass(char32_t character, std::size_t bytes) {
        next_.offset += bytes;
        if (character == '\n') {
            ++next_.line;
            next_.column = 1;
        } else {
            ++next_.column;
        }
    }

    // Past bytes that are no character, as a byte-order mark.
    void Skip(std::size_t bytes) { next_.offset += bytes; }

    // Past whole UTF-8 characters; a piece is counted, not decoded, since every byte
    // but a continuation byte starts a character.
    void PassUtf8(std::string_view characters);

private:
    Place next_;
};

} // namespace gbcode::cli
