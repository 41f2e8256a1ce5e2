#pragma once

#include <string>
#include <string_view>

// The Latin letters a-z and their capitals A-Z, and nothing else: code page 936's
// single-byte half has these, while the upper-case form of a wider letter (that of the
// pinyin letter ǘ, say) can lie outside it. A byte of a two-byte GB2312 character is
// never a letter to fold; the caller walks such text character by character.
namespace gbcode::LatinCase {

constexpr char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char32_t ToUpper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

// A name of Latin letters in capitals, as C's macros are: "gbfont" to "GBFONT".
inline std::string ToUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = ToUpper(c);
    }
    return upper;
}

} // namespace gbcode::LatinCase
