#pragma once

#include "core/Utf8.h"

#include <string_view>

// What the man pages' makers need to know of Chinese text: it puts no blank between
// words, nor beside its punctuation.
namespace gbcode::cli {

// The scripts and punctuation of Chinese text, from CJK's radicals on.
constexpr bool IsChinese(char32_t c) {
    return c >= 0x2E80;
}

constexpr bool IsChinesePunctuation(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The first and the last character of a non-empty UTF-8 text.
inline char32_t FirstCharacter(std::string_view text) {
    return Utf8::DecodeNext(text).codePoint;
}
inline char32_t LastCharacter(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return Utf8::DecodeNext(text.substr(start)).codePoint;
}

} // namespace gbcode::cli
