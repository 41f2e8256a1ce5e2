#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string_view>

#include "core/Utf8.h"

// The texts the command-line programs read characters from: arguments and standard
// input, both UTF-8.
namespace gbcode::cli {

// Blanks, tabs and line ends separate the characters of a text and are none of them.
constexpr bool IsSeparator(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Hands each character at the start of a text to take(character, offset), separators
// too, up to the first byte that is not part of a whole character, and returns where
// it stopped.
template <typename Take> std::size_t ForEachCharacterAt(std::string_view text, Take&& take) {
    std::size_t position = 0;
    while (position < text.size()) {
        const Utf8::Decoded decoded = Utf8::DecodeNext(text.substr(position));
        if (decoded.length <= 0) {
            break;
        }
        take(decoded.codePoint, position);
        position += static_cast<std::size_t>(decoded.length);
    }
    return position;
}

// The same, separators left out, and the character alone.
template <typename Take> std::size_t ForEachCharacter(std::string_view text, Take&& take) {
    return ForEachCharacterAt(text, [&](char32_t character, std::size_t) {
        if (!IsSeparator(character)) {
            take(character);
        }
    });
}

// Takes the whole characters at the start of a piece of text and returns the bytes
// it took: all of them but a character cut at the piece's end, or an invalid one.
using TakeCharacters = std::function<std::size_t(std::string_view piece)>;

// Standard input, or the file of that name, piece by piece: a character cut at the
// end of a piece is carried into the next, so memory stays the same whatever the
// input's size. A byte-order mark at its start is no character, and is not handed on.
// Throws Error when the input cannot be read or is not UTF-8, naming the LINE:COLUMN and
// the offset of the first bad byte.
void ReadCharacters(std::FILE* in, const TakeCharacters& take, const char* name = nullptr);

} // namespace gbcode::cli
