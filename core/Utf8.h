#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as RFC 3629 has it: code points U+0000-U+10FFFF less the surrogates, each in
// its shortest form.
namespace gbcode::Utf8 {

// At most four bytes a code point.
inline constexpr int kMaxLength = 4;

// What the bytes at the start of a text are.
struct Decoded {
    // Bytes of the character, 1-4; 0 when the text ends inside a character that more
    // bytes could complete; -1 when the bytes can be no character.
    int length;
    char32_t codePoint; // when length > 0
};

// The character at the start of a non-empty text.
Decoded DecodeNext(std::string_view bytes);

// The offset of the first byte that is not part of a whole character, or the size
// of the text when it is all valid UTF-8.
std::size_t ValidLength(std::string_view bytes);

// Writes the bytes of a code point (a valid one) at out and returns how many.
int Encode(char32_t codePoint, char* out);

} // namespace gbcode::Utf8
