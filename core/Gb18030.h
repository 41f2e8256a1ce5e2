#pragma once

#include "core/Cp936.h"

#include <cstdint>
#include <string_view>

// GB 18030-2022, every Unicode scalar value (U+0000-U+10FFFF less the surrogates) in one,
// two or four bytes: ASCII as itself; the two-byte sequences of code page 936 (lead
// 0x81-0xFE, trail 0x40-0xFE but 0x7F), with GB 18030's characters where the two differ;
// the rest of the BMP as the four-byte sequences 81 30 81 30 - 84 31 A4 39 in a table;
// and the supplementary planes by arithmetic, U+10000 being 90 30 81 30 and U+10FFFF
// E3 32 9A 35. Where the 2022 and 2005 editions differ, the 2022 one holds: U+FE10 is
// A6 D9, and U+E78D, which A6 D9 was in 2005, is 84 31 82 36; the functions that take
// an Edition give the 2005 one, or WHATWG's, on request.
namespace gbcode::Gb18030 {

// The editions in use: 2005; 2022, which swapped 18 characters that Unicode 4.1 gave
// code points of their own with the private use code points they had had; and the
// gb18030 of the WHATWG Encoding Standard, which browsers read and write: 2022's pairs
// but A3A0, which is U+3000 (U+E5E5 has no bytes), 2005's four-byte sequences, so
// that each of the 18 characters is read from its old four bytes too, and 2005's
// private-use code points of the 18 written as the pairs they had, one way; 80 is
// the euro sign, and a lead byte takes FF with it as one bad sequence.
enum class Edition { k2005, k2022, kWhatwg };

// At most four bytes a code point.
inline constexpr int kMaxLength = 4;

// Writes the 1, 2 or 4 bytes of a Unicode scalar value at out (kMaxLength bytes of room)
// and returns how many; a surrogate or a value above U+10FFFF writes nothing and gives 0.
// Inline (below), as encoders call it for every character.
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

namespace detail {
// The spans that the 36 code points of the swaps lie in.
constexpr bool MaySwapBetweenEditions(char32_t codePoint) {
    return (codePoint >= 0x9FB4 && codePoint <= 0x9FBB) ||
           (codePoint >= 0xE78D && codePoint <= 0xE864) ||
           (codePoint >= 0xFE10 && codePoint <= 0xFE19);
}
} // namespace detail

// The code point that one edition gives the bytes the other gives a code point: the
// code point itself but for the 36 code points of the 18 swaps (U+FE10 and U+E78D, ...).
char32_t SwappedBetweenEditions(char32_t codePoint);

// The character that a pair whose character in 2022 is codePoint is in an edition.
inline char32_t PairInEdition(char32_t codePoint, Edition edition) {
    if (edition == Edition::k2005 && detail::MaySwapBetweenEditions(codePoint)) {
        return SwappedBetweenEditions(codePoint);
    }
    return edition == Edition::kWhatwg && codePoint == 0xE5E5 ? 0x3000 : codePoint;
}

// The same for four bytes: WHATWG's are 2005's.
inline char32_t FourBytesInEdition(char32_t codePoint, Edition edition) {
    return edition != Edition::k2022 && detail::MaySwapBetweenEditions(codePoint)
               ? SwappedBetweenEditions(codePoint)
               : codePoint;
}

// Encode in an edition.
inline int Encode(char32_t codePoint, unsigned char* out, Edition edition) {
    if (edition == Edition::k2022 || !detail::MaySwapBetweenEditions(codePoint)) {
        return edition == Edition::kWhatwg && codePoint == 0xE5E5 ? 0 : Encode(codePoint, out);
    }
    // WHATWG writes the 18 characters as 2022 does, and 2005's private-use code points
    // of them as 2005 does.
    const bool privateUse = codePoint >= 0xE000 && codePoint <= 0xF8FF;
    return Encode(edition == Edition::k2005 || privateUse ? SwappedBetweenEditions(codePoint)
                                                          : codePoint,
                  out);
}

namespace detail {
// The tables of Gb18030.cpp, for DecodeNext, which readers call for every character and
// so is inline. kFourByteCodePoints: the code point of each BMP four-byte sequence, by
// its number (below). kCharacterOfCp936: GB 18030's character for code page 936's
// character C at C - kFirstDifferentCp936Character, 0 where the two agree.
extern const char16_t* const kFourByteCodePoints;
extern const char16_t* const kCharacterOfCp936;
inline constexpr char16_t kFirstDifferentCp936Character = 0xE76C;
inline constexpr char16_t kLastDifferentCp936Character = 0xE864;
// Sequence b1 b2 b3 b4 is number ((b1 - 0x81) * 10 + b2 - 0x30) * 1260 + (b3 - 0x81) * 10
// + b4 - 0x30: the BMP ones from 0, the supplementary ones from 90 30 81 30 on.
inline constexpr std::uint32_t kNumbersPerFirstByte = 10 * 126 * 10;
inline constexpr std::uint32_t kNumbersPerSecondByte = 126 * 10;
inline constexpr std::uint32_t kFourByteBmpCodes = 39420;
inline constexpr std::uint32_t kFirstSupplementaryNumber = (0x90 - 0x81) * kNumbersPerFirstByte;
inline constexpr std::uint32_t kSupplementaryEnd = kFirstSupplementaryNumber + 0x100000;

inline bool IsDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}

// The code point of a four-byte sequence's number, below kFourByteBmpCodes or from
// kFirstSupplementaryNumber below kSupplementaryEnd.
inline char32_t CharacterOfNumber(std::uint32_t number) {
    return number < kFourByteBmpCodes ? char32_t{kFourByteCodePoints[number]}
                                      : 0x10000 + (number - kFirstSupplementaryNumber);
}
} // namespace detail

namespace detail {
// What each BMP code point is, from Gb18030.cpp, for the inline Encode: the number of
// its four-byte sequence (below kFourByteBmpCodes), code page 936's pair (kCp936Pair),
// or something EncodeOther writes (a pair of its own, or none).
extern const std::uint16_t* const kBmpCodes;
inline constexpr std::uint16_t kCp936Pair = 0xFFFF;
// Encode's bytes of a BMP code point whose code is none of the above.
int EncodeOther(std::uint16_t code, unsigned char* out);

// The four bytes of a sequence's number.
inline int WriteFourBytes(std::uint32_t number, unsigned char* out) {
    out[3] = static_cast<unsigned char>(0x30 + number % 10);
    number /= 10;
    out[2] = static_cast<unsigned char>(0x81 + number % 126);
    number /= 126;
    out[1] = static_cast<unsigned char>(0x30 + number % 10);
    out[0] = static_cast<unsigned char>(0x81 + number / 10);
    return 4;
}
} // namespace detail

inline int Encode(char32_t codePoint, unsigned char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint > 0xFFFF) {
        return codePoint <= 0x10FFFF
                   ? detail::WriteFourBytes(
                         detail::kFirstSupplementaryNumber + (codePoint - 0x10000), out)
                   : 0;
    }
    const std::uint16_t code = detail::kBmpCodes[codePoint];
    if (code == detail::kCp936Pair) {
        const int pair = Cp936::BytesOf(codePoint);
        out[0] = static_cast<unsigned char>(pair >> 8);
        out[1] = static_cast<unsigned char>(pair & 0xFF);
        return 2;
    }
    return code < detail::kFourByteBmpCodes ? detail::WriteFourBytes(code, out)
                                            : detail::EncodeOther(code, out);
}

// The character of a lead byte 81-FE and a trail byte 40-FE but 7F, which every such
// pair has.
inline char32_t PairCharacter(unsigned char lead, unsigned char trail) {
    const char16_t pairCharacter = Cp936::PairCharacter(lead, trail);
    if (pairCharacter >= detail::kFirstDifferentCp936Character &&
        pairCharacter <= detail::kLastDifferentCp936Character) {
        if (const char16_t different =
                detail::kCharacterOfCp936[pairCharacter - detail::kFirstDifferentCp936Character]) {
            return different;
        }
    }
    return pairCharacter;
}

// The character at the start of a non-empty byte text.
inline Decoded DecodeNext(std::string_view bytes) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        return {1, first};
    }
    if (first == 0x80 || first == 0xFF) {
        return {-1, 0};
    }
    if (bytes.size() < 2) {
        return {0, 0};
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    // Every trail byte makes a character with every lead byte, so the length is known
    // before the table is read.
    if (second >= 0x40 && second != 0x7F && second != 0xFF) {
        return {2, PairCharacter(first, second)};
    }
    // Four bytes: each check takes the bytes still to come at their lowest, so a text
    // that ends early is 0 only when some sequence it starts is a character.
    std::uint32_t end = 0;
    if (first <= 0x84) {
        end = detail::kFourByteBmpCodes;
    } else if (first >= 0x90) {
        end = detail::kSupplementaryEnd;
    }
    if (!detail::IsDigit(second) || end == 0) {
        return {-1, 0};
    }
    std::uint32_t number = (first - 0x81) * detail::kNumbersPerFirstByte +
                           (second - 0x30) * detail::kNumbersPerSecondByte;
    if (number >= end) {
        return {-1, 0};
    }
    if (bytes.size() < 3) {
        return {0, 0};
    }
    const auto third = static_cast<unsigned char>(bytes[2]);
    if (third < 0x81 || third == 0xFF) {
        return {-1, 0};
    }
    number += (third - 0x81) * 10;
    if (number >= end) {
        return {-1, 0};
    }
    if (bytes.size() < 4) {
        return {0, 0};
    }
    const auto fourth = static_cast<unsigned char>(bytes[3]);
    if (!detail::IsDigit(fourth)) {
        return {-1, 0};
    }
    number += fourth - 0x30;
    if (number >= end) {
        return {-1, 0};
    }
    return {4, detail::CharacterOfNumber(number)};
}

// The character of four bytes of the form 81-FE, 30-39, 81-FE, 30-39, or 0 when they
// are none (beyond U+FFFF's 84 31 A4 39 below 90 30 81 30, or beyond U+10FFFF's):
// DecodeNext's four bytes in one step, for decoders that have checked their form.
inline char32_t FourByteCharacter(unsigned char first, unsigned char second, unsigned char third,
                                  unsigned char fourth) {
    const std::uint32_t number = (first - 0x81) * detail::kNumbersPerFirstByte +
                                 (second - 0x30) * detail::kNumbersPerSecondByte +
                                 (third - 0x81) * 10 + (fourth - 0x30);
    if (number < detail::kFourByteBmpCodes ||
        (number >= detail::kFirstSupplementaryNumber && number < detail::kSupplementaryEnd)) {
        return detail::CharacterOfNumber(number);
    }
    return 0;
}

// DecodeNext in an edition.
inline Decoded DecodeNext(std::string_view bytes, Edition edition) {
    Decoded decoded = DecodeNext(bytes);
    if (decoded.length == 2) {
        decoded.codePoint = PairInEdition(decoded.codePoint, edition);
    } else if (decoded.length == 4) {
        decoded.codePoint = FourBytesInEdition(decoded.codePoint, edition);
    } else if (edition == Edition::kWhatwg && static_cast<unsigned char>(bytes[0]) == 0x80) {
        decoded = {1, 0x20AC};
    }
    return decoded;
}

} // namespace gbcode::Gb18030
