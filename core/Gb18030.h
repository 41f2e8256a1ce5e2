#pragma once

#include <string_view>

// GB 18030-2022, every Unicode scalar value (U+0000-U+10FFFF less the surrogates) in one,
// two or four bytes: ASCII as itself; the two-byte sequences of code page 936 (lead
// 0x81-0xFE, trail 0x40-0xFE but 0x7F), with GB 18030's characters where the two differ;
// the rest of the BMP as the four-byte sequences 81 30 81 30 - 84 31 A4 39 in a table;
// and the supplementary planes by arithmetic, U+10000 being 90 30 81 30 and U+10FFFF
// E3 32 9A 35. Where the 2022 and 2005 editions differ, the 2022 one holds: U+FE10 is
// A6 D9, and U+E78D, which A6 D9 was in 2005, is 84 31 82 36.
namespace gbcode::Gb18030 {

// At most four bytes a code point.
inline constexpr int kMaxLength = 4;

// Writes the 1, 2 or 4 bytes of a Unicode scalar value at out (kMaxLength bytes of room)
// and returns how many; a surrogate or a value above U+10FFFF writes nothing and gives 0.
int Encode(char32_t codePoint, unsigned char* out);

// What the bytes at the start of a text are, as Utf8::Decoded.
struct Decoded {
    // Bytes of the character, 1, 2 or 4; 0 when the text ends inside a sequence that
    // more bytes could make a character; -1 when the bytes are no character, whatever
    // follows (0x80, 0xFF, a lead byte with no trail byte or digit after it, a four-byte
    // sequence beyond U+FFFF's 84 31 A4 39 below 90 30 81 30 or beyond U+10FFFF's).
    int length;
    char32_t codePoint; // when length > 0
};

// The character at the start of a non-empty byte text.
Decoded DecodeNext(std::string_view bytes);

} // namespace gbcode::Gb18030
