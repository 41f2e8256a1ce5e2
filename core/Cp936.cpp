/*
 * Holds code page 936's and GB2312's tables, hands them to the header's inline look-ups through
 * the detail pointers, and does the conversions that are not inline: a decoding step over a byte
 * text, GB2312's encoding, and the arithmetic of exchange codes, area-position codes and glyph
 * places. The static asserts tie the included tables' layout to the constants the header indexes
 * with, so tables of other bounds fail to compile instead of being misread. Pairs are carried as
 * lead << 8 | trail throughout.
 */
#include "core/Cp936.h"

#include "core/AsciiDigits.h"

#include <array>

namespace gbcode::Cp936 {

namespace {

// Tables of our own rather than a converter library's: they are 104 KB, and a text
// touches only a few of their pages.
#include "core/data/Cp936TableData.inc"

using detail::kTrailBytesPerLead;
// One entry for each lead 81-FE and trail 40-FE: 126 * 191 = 24066 entries.
static_assert(kPairCharacters.size() == (kLastLeadByte - kFirstLeadByte + 1) * kTrailBytesPerLead);
// The header's inline look-ups take the table's layout as these.
static_assert(kFirstLeadByte == detail::kFirstLeadByte &&
              kFirstTrailByte == detail::kFirstTrailByte &&
              kLastTrailByte == detail::kLastTrailByte);
// DecodeNext takes every byte above ASCII but these two for a lead byte.
static_assert(kFirstLeadByte == 0x81 && kLastLeadByte == 0xFE);

// Two 64-bit words for each area give 128 bits, room for its 94 positions.
static_assert(kGb2312Positions.size() == 2 * kAreas);

// The number of two digits, or -1.
int TwoDigits(std::string_view text) {
    // Reads exactly two bytes, which the callers always pass: "16" gives 16, "1a" gives -1.
    return AsciiDigits::IsDigit(text[0]) && AsciiDigits::IsDigit(text[1])
               ? (text[0] - '0') * 10 + text[1] - '0'
               : -1;
}

} // namespace

namespace detail {
// Raw pointers let the header's inline code index the arrays without seeing their types or sizes.
const char16_t* const kPairCharacters = Cp936::kPairCharacters.data();
const std::uint8_t* const kBlockOfCodePoints = Cp936::kBlockOfCodePoints.data();
const std::uint16_t* const kBlockCodes = Cp936::kBlockCodes.data();
const std::uint64_t* const kGb2312Positions = Cp936::kGb2312Positions.data();
} // namespace detail

// 80 and FF are characters on their own. A lead byte that makes nothing with the next byte
// advances past itself only: for "\x81\x0A" this returns U+FFFD at position 1, and the next call
// returns 0x0A.
char32_t DecodeNext(std::string_view bytes, std::size_t& position) {
    const auto byte = static_cast<unsigned char>(bytes[position++]);
    if (byte < 0x80) {
        return byte;
    }
    if (byte == 0x80) {
        return kByte80Character;
    }
    if (byte == 0xFF) {
        return kByteFFCharacter;
    }
    // A lead byte at the end of the text has no trail byte and decodes to U+FFFD.
    if (position < bytes.size()) {
        if (const char16_t character =
                PairCharacter(byte, static_cast<unsigned char>(bytes[position]))) {
            ++position;
            return character;
        }
    }
    return kReplacementCharacter;
}

std::uint16_t Gb2312Bytes(char32_t codePoint) {
    const int bytes = BytesOf(codePoint);
    // Single bytes (ASCII, the euro sign's 80) and -1 are no GB2312 pair, and a GBK pair such as
    // 8140 has an area below 1, so Gb2312Character rejects it.
    if (bytes <= 0xFF || Gb2312Character(static_cast<unsigned char>(bytes >> 8),
                                         static_cast<unsigned char>(bytes & 0xFF)) == 0) {
        return 0;
    }
    return static_cast<std::uint16_t>(bytes);
}

// B0A1 - 8080 gives 3021.
std::uint16_t ExchangeCode(std::uint16_t pair) {
    return static_cast<std::uint16_t>(pair - 0x8080);
}

std::uint16_t PairOfExchangeCode(std::uint16_t exchange) {
    return static_cast<std::uint16_t>(exchange + 0x8080);
}

// B0A1 is area 16, position 1, so "1601".
std::string AreaPositionCode(std::uint16_t pair) {
    const auto [area, position] = AreaPositionOf(pair);
    return {static_cast<char>('0' + area / 10), static_cast<char>('0' + area % 10),
            static_cast<char>('0' + position / 10), static_cast<char>('0' + position % 10)};
}

std::uint16_t PairOfAreaPositionCode(std::string_view code) {
    if (code.size() != 4) {
        return 0;
    }
    const int area = TwoDigits(code.substr(0, 2));
    const int position = TwoDigits(code.substr(2));
    // "0000" and "9501" give 0; "1601" gives PairOf(16, 1), B0A1.
    if (area < 1 || area > kAreas || position < 1 || position > kPositionsPerArea) {
        return 0;
    }
    return PairOf(area, position);
}

int GlyphIndex(std::uint16_t pair, int firstArea) {
    const auto [area, position] = AreaPositionOf(pair);
    // B0A1 with firstArea 16 gives 0; with firstArea 1 it gives 15 * 94 = 1410.
    return area < firstArea ? -1 : (area - firstArea) * kPositionsPerArea + position - 1;
}

} // namespace gbcode::Cp936
