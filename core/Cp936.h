#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Code page 936, Windows' superset of GB2312, both ways on tables of our own, and
// GB2312 as the part of it that the standard holds.
namespace gbcode::Cp936 {

// What a byte sequence that is no character decodes to.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

namespace detail {
// The tables of Cp936.cpp, for the two look-ups below, which converters make for every
// character and so are inline. kPairCharacters: the character of lead byte L and trail
// byte T at (L - 0x81) * 191 + T - 0x40, 0 for none. kBlockCodes: the code of code
// point C at kBlockOfCodePoints[C >> 8] * 256 + (C & 0xFF), 0 for none.
extern const char16_t* const kPairCharacters;
extern const std::uint8_t* const kBlockOfCodePoints;
extern const std::uint16_t* const kBlockCodes;
// Bit P - 1 of words 2 * (A - 1) and 2 * (A - 1) + 1, as one 128-bit row: whether
// area A, position P is a GB2312 character.
extern const std::uint64_t* const kGb2312Positions;
inline constexpr unsigned char kFirstLeadByte = 0x81;
inline constexpr unsigned char kFirstTrailByte = 0x40;
inline constexpr unsigned char kLastTrailByte = 0xFE;
inline constexpr int kTrailBytesPerLead = kLastTrailByte - kFirstTrailByte + 1;
} // namespace detail

// The bytes of a code point: lead << 8 | trail for a pair, the byte itself for a
// single byte (ASCII, and 0x80 for the euro sign), or -1 when code page 936 has none.
inline int BytesOf(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<int>(codePoint);
    }
    if (codePoint > 0xFFFF) {
        return -1;
    }
    const std::uint16_t code =
        detail::kBlockCodes[detail::kBlockOfCodePoints[codePoint >> 8] * 256 + (codePoint & 0xFF)];
    return code == 0 ? -1 : code;
}

// The character of a lead byte 0x81-0xFE and the byte after it, or 0 when the two are
// no character: every trail byte 0x40-0xFE but 0x7F makes one.
inline char16_t PairCharacter(unsigned char lead, unsigned char trail) {
    if (trail < detail::kFirstTrailByte || trail > detail::kLastTrailByte) {
        return 0;
    }
    return detail::kPairCharacters[(lead - detail::kFirstLeadByte) * detail::kTrailBytesPerLead +
                                   trail - detail::kFirstTrailByte];
}

// The character that starts at bytes[position], which moves past it. A lead byte that
// makes no character with the byte after it is kReplacementCharacter, and the byte
// after it is read again on its own, so only the lead byte is lost.
char32_t DecodeNext(std::string_view bytes, std::size_t& position);

// GB2312: the 7445 characters of the symbol areas 01-09 and the areas 16-87, the
// character of area AA, position PP (each 1-94) being the pair 0xA0 + AA, 0xA0 + PP.
// The character of a pair, or 0 when the pair is no GB2312 character.
// Inline (below), as the decoders of GB2312 text call it for every character.
char32_t Gb2312Character(unsigned char lead, unsigned char trail);
// The pair lead << 8 | trail of a GB2312 character, or 0 when it is none.
std::uint16_t Gb2312Bytes(char32_t codePoint);

// The exchange code (国标码) of a pair of bytes 0xA1-0xFE: each byte less 0x80, the
// bytes of the character in 7-bit ISO 2022 text (0x2121-0x7E7E).
std::uint16_t ExchangeCode(std::uint16_t pair);
// The pair of an exchange code 0x2121-0x7E7E.
std::uint16_t PairOfExchangeCode(std::uint16_t exchange);

// The area-position code "AAPP" of a pair of bytes 0xA1-0xFE.
std::string AreaPositionCode(std::uint16_t pair);
// The pair of four digits AAPP with AA and PP each 01-94, or 0 for any other text.
std::uint16_t PairOfAreaPositionCode(std::string_view code);

// The place of a pair's glyph in a font file in GB2312 order that starts at area
// firstArea (1 for 16 x 16 files, 16 for the 24-dot ones that leave out the symbols):
// ((AA - firstArea) * 94 + PP - 1) glyphs in, for a pair of bytes 0xA1-0xFE; -1 when
// its area comes before firstArea.
int GlyphIndex(std::uint16_t pair, int firstArea = 1);
// The pair of the index-th place from area 01's first (GlyphIndex's inverse).
constexpr std::uint16_t PairOfGlyphIndex(int index);
// GB2312's grid: 94 areas of 94 positions, area AA and position PP (each 1-94) being
// the pair of bytes 0xA0 + AA, 0xA0 + PP.
inline constexpr int kAreas = 94;
inline constexpr int kPositionsPerArea = 94;
// The places of areas 01-94.
inline constexpr int kGb2312Places = kAreas * kPositionsPerArea;

// A pair's two bytes.
constexpr unsigned char LeadByte(std::uint16_t pair) {
    return static_cast<unsigned char>(pair >> 8);
}
constexpr unsigned char TrailByte(std::uint16_t pair) {
    return static_cast<unsigned char>(pair & 0xFF);
}

struct AreaPosition {
    int area;
    int position;
};

// The area and position of a pair of bytes 0xA1-0xFE.
constexpr AreaPosition AreaPositionOf(std::uint16_t pair) {
    return {LeadByte(pair) - 0xA0, TrailByte(pair) - 0xA0};
}

// The pair of bytes of an area and a position, each 1-94.
constexpr std::uint16_t PairOf(int area, int position) {
    return static_cast<std::uint16_t>((0xA0 + area) << 8 | (0xA0 + position));
}

constexpr std::uint16_t PairOfGlyphIndex(int index) {
    return PairOf(index / kPositionsPerArea + 1, index % kPositionsPerArea + 1);
}

// Calls visit(pair, codePoint) for every position of the areas first to last (each
// 1-94) in GB2312 order, codePoint 0 for a position GB2312 leaves empty.
template <typename Visit> void ForEachPosition(int first, int last, Visit visit) {
    for (int area = first; area <= last; ++area) {
        for (int position = 1; position <= kPositionsPerArea; ++position) {
            const std::uint16_t pair = PairOf(area, position);
            visit(pair, Gb2312Character(LeadByte(pair), TrailByte(pair)));
        }
    }
}

// GBK: the 21,886 characters of its table, in five parts: GB2312's (A1A1-F7FE), the
// symbols beside them in A1-A9 and A840-A9A0, and the ideographs of 8140-A0FE and
// AA40-FEA0. Every one is a pair of code page 936. Code page 936 gives 95 of them
// private-use code points (A8BC, A8BF, A989-A995, FE50-FEA0, which GB 18030 later gave
// characters of their own), and private-use code points as well to the pairs GBK leaves
// empty (its three user-defined areas and the gaps of its symbol rows), which are not
// among GBK's characters.
inline constexpr int kGbkCharacters = 21886;
// Whether a pair lead << 8 | trail is one of GBK's characters.
inline bool IsGbkPair(std::uint16_t pair) {
    if (LeadByte(pair) < detail::kFirstLeadByte || LeadByte(pair) == 0xFF) {
        return false;
    }
    const char16_t character = PairCharacter(LeadByte(pair), TrailByte(pair));
    if (character == 0) {
        return false;
    }
    if (character < 0xE000 || character > 0xF8FF) {
        return true;
    }
    return pair == 0xA8BC || pair == 0xA8BF || (pair >= 0xA989 && pair <= 0xA995) ||
           (pair >= 0xFE50 && pair <= 0xFEA0);
}

// The places of the pairs of a lead byte 0x81-0xFE and a trail byte 0x40-0xFE, 0x7F among
// them, in the order of their codes: from 0 for 0x8140 to kPairPlaces - 1 for 0xFEFE.
inline constexpr int kPairPlaces = (0xFE - detail::kFirstLeadByte + 1) * detail::kTrailBytesPerLead;
constexpr int PairPlace(std::uint16_t pair) {
    return (LeadByte(pair) - detail::kFirstLeadByte) * detail::kTrailBytesPerLead +
           TrailByte(pair) - detail::kFirstTrailByte;
}
constexpr std::uint16_t PairOfPlace(int place) {
    return static_cast<std::uint16_t>(
        (detail::kFirstLeadByte + place / detail::kTrailBytesPerLead) << 8 |
        (detail::kFirstTrailByte + place % detail::kTrailBytesPerLead));
}

// Calls visit(pair, codePoint) for every GBK character in the order of its code.
template <typename Visit> void ForEachGbkCharacter(Visit visit) {
    for (int place = 0; place < kPairPlaces; ++place) {
        const std::uint16_t pair = PairOfPlace(place);
        if (IsGbkPair(pair)) {
            visit(pair, char32_t{PairCharacter(LeadByte(pair), TrailByte(pair))});
        }
    }
}

inline char32_t Gb2312Character(unsigned char lead, unsigned char trail) {
    const auto [area, position] = AreaPositionOf(static_cast<std::uint16_t>(lead << 8 | trail));
    if (area < 1 || area > kAreas || position < 1 || position > kPositionsPerArea) {
        return 0;
    }
    const std::uint64_t word = detail::kGb2312Positions[2 * (area - 1) + (position - 1) / 64];
    return (word >> ((position - 1) % 64) & 1) != 0 ? PairCharacter(lead, trail) : 0;
}

} // namespace gbcode::Cp936
