#pragma once

#include <cstddef>
#include <string>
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

// The character at the start of a non-empty text, when it is not one of the common
// cases that DecodeNext takes at once.
Decoded DecodeOther(std::string_view bytes);

// The character at the start of a non-empty text. Inline for its common cases, ASCII
// and whole three-byte characters of E1-EC, EE, EF (most of the BMP, all of GB2312's
// ideographs, whose second byte has the full range): texts of millions of characters
// are decoded one character a call.
inline Decoded DecodeNext(std::string_view bytes) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        return {1, first};
    }
    if (first >= 0xE1 && first != 0xED && first <= 0xEF && bytes.size() >= 3) {
        const auto second = static_cast<unsigned char>(bytes[1]);
        const auto third = static_cast<unsigned char>(bytes[2]);
        if ((second & 0xC0) == 0x80 && (third & 0xC0) == 0x80) {
            return {3, static_cast<char32_t>((first & 0x0F) << 12 | (second & 0x3F) << 6 |
                                             (third & 0x3F))};
        }
    }
    return DecodeOther(bytes);
}

// The length of the bad sequence at the start of a text that DecodeNext finds no
// character (-1): the start of a character it has before the byte that breaks it, at
// least its first byte, as Unicode's "maximal subpart" (Python's decoder and the WHATWG
// one) takes it, so that E4 BD before b is one bad sequence.
std::size_t BadLength(std::string_view bytes);

// The offset of the first byte that is not part of a whole character, or the size
// of the text when it is all valid UTF-8.
std::size_t ValidLength(std::string_view bytes);

// Writes the bytes of a code point (a valid one) at out and returns how many. Inline,
// as converters write millions.
inline int Encode(char32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | codePoint >> 6);
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | codePoint >> 12);
        out[1] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | codePoint >> 18);
    out[1] = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

// The bytes of a code point (a valid one) after text.
inline void Append(std::string& text, char32_t codePoint) {
    char bytes[kMaxLength];
    text.append(bytes, static_cast<std::size_t>(Encode(codePoint, bytes)));
}

} // namespace gbcode::Utf8
