#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace gbcode::lookup {

// The character set that the internal code, --internal and --format=c speak.
enum class Charset {
    kGb2312,
    // Code page 936 as the core has it: one byte for ASCII and 0x80 (the euro sign),
    // two otherwise.
    kGbk,
    // GB 18030-2022: every Unicode scalar value, in one, two or four bytes.
    kGb18030,
};

// The bytes of a character in a character set, at most four.
struct CharsetBytes {
    std::array<unsigned char, 4> bytes{};
    // 0: the character set has no bytes for the character.
    int size = 0;
};

CharsetBytes Encode(Charset charset, char32_t codePoint);

// The bytes of hexadecimal digits of either case, two a byte, at most eight digits.
CharsetBytes BytesOfHex(std::string_view hex);

// Whether hexadecimal digits, of either case, are one whole byte sequence of the
// character set, of a length and form that it has (GB2312: two bytes, any; GBK: a
// single byte or a lead byte 81-FE and a trail byte 40-FE but 7F; GB 18030: a byte
// 00-7F, a lead byte 81-FE and a trail byte 40-FE but 7F, or four bytes, 81-FE and a
// digit 30-39 twice).
bool IsSequence(Charset charset, std::string_view hex);
// What --internal expects of an argument in the character set, untranslated.
const char* SequenceExpected(Charset charset);

// The character of a byte sequence in hexadecimal (IsSequence), or none when the
// character set gives it none.
std::optional<char32_t> Decode(Charset charset, std::string_view hex);

// The character set's name as people write it: "GB2312", "GBK", "GB 18030".
std::string_view NameOf(Charset charset);

} // namespace gbcode::lookup
