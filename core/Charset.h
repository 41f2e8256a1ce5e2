#pragma once

#include "core/Cp936.h"
#include "core/Gb18030.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The GB character sets as one: GB2312, GBK (code page 936 as Cp936 has it) and GB 18030
// in either edition, for the programs that read and write the bytes of their texts.
namespace gbcode {

// The bytes of a character in a character set, at most four.
struct CharsetBytes {
    std::array<unsigned char, 4> bytes{};
    // 0: the character set has no bytes for the character.
    int size = 0;

    // The first four bytes at most.
    static CharsetBytes Of(std::string_view bytes);
    std::string_view View() const {
        return {reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(size)};
    }
};

// What the bytes at the start of a text are in a character set.
struct DecodedBytes {
    // > 0: the bytes of a character; < 0: the first -length bytes are no character (the
    // bad sequence of Charset::DecodeNext); 0: the text ends inside a sequence that more
    // bytes may make a character.
    int length;
    char32_t codePoint; // when length > 0
};

struct Charset {
    enum Set { kGb2312, kGbk, kGb18030 };

    constexpr Charset(Set set, Gb18030::Edition edition = Gb18030::Edition::k2022)
        : set(set), edition(set == kGb18030 ? edition : Gb18030::Edition::k2022) {}
    bool operator==(const Charset&) const = default;

    Set set;
    // GB 18030's; always 2022 for the others, so that the same set compares equal.
    Gb18030::Edition edition;

    // The bytes of a character, none (size 0) when the set has none.
    CharsetBytes Encode(char32_t codePoint) const;

    // The character at the start of a non-empty byte text, of which more may follow
    // unless last. Bytes 00-7F are ASCII (and, in GBK, 80 the euro sign and FF U+F8F5).
    // A lead byte (A1-FE in GB2312, 81-FE in the others) and a trail byte after it
    // (A1-FE in GB2312, 40-FE but 7F in the others) are a pair, a character or a bad
    // sequence of two bytes; in GB 18030, four bytes of the form 81-FE, 30-39, 81-FE,
    // 30-39 are a character or four bad bytes. Anything else is a bad sequence of one
    // byte, and what follows is read anew, as the WHATWG decoder and Python's do: a byte
    // that cannot continue a sequence (a line end, 7F, FF) is never taken with a stray
    // lead byte before it. A text that ends (last) inside the start of a sequence of
    // that form ends in a bad one of what is left. (WHATWG's GB 18030 has 80 as the
    // euro sign, and takes FF after a lead byte with it, as browsers do.)
    DecodedBytes DecodeNext(std::string_view bytes, bool last) const;

    // What DecodeToUtf8 and EncodeUtf8 read and wrote.
    struct Run {
        std::size_t read;
        std::size_t written;
    };
    // The characters at the start of a byte text in the set written in UTF-8 at out, which
    // has room for twice as many bytes as bytes holds, in one loop, as DecodeNext has them:
    // what converters of millions of characters spend their time on. Stops before the
    // first sequence that is no character or that the end of bytes may cut, and before a
    // byte beyond ASCII that is a character alone (GBK's 80 and FF, WHATWG's 80), and where
    // fewer than eight bytes are left: DecodeNext takes those.
    Run DecodeToUtf8(std::string_view bytes, char* out) const;
    // The characters at the start of a UTF-8 text written in the set's bytes at out, which
    // has room for twice as many bytes as utf8 holds, as Encode has them. Stops before the
    // first that is not a whole valid character, that the set has no bytes for, or that is
    // one byte beyond ASCII in it (GBK's euro sign, U+F8F5), and where fewer than eight
    // bytes are left.
    Run EncodeUtf8(std::string_view utf8, char* out) const;

    // The character of bytes that are one whole sequence, or none.
    std::optional<char32_t> Decode(std::string_view bytes) const;

    // The length of the sequence of a length and form that the set has at the start of
    // bytes, character or not, or 0 when they start none: what --internal takes as one
    // code. GB2312: a byte 00-7F, or two bytes the first of which is above it (any
    // second, so that a code of GBK is a pair that names nothing); GBK: a single byte
    // or a lead byte 81-FE and a trail byte 40-FE but 7F; GB 18030: a byte 00-7F, a
    // lead byte and a trail byte, or four bytes, 81-FE and a digit 30-39 twice. No form
    // is the start of another.
    std::size_t FormLength(std::string_view bytes) const;
    // Whether bytes are one whole sequence of the set's form.
    bool IsSequence(std::string_view bytes) const {
        return !bytes.empty() && FormLength(bytes) == bytes.size();
    }

    // As people write it: "GB2312", "GBK", "GB 18030", "GB 18030-2005",
    // "GB 18030 (WHATWG)".
    std::string_view Name() const;

private:
    // DecodeNext but for its common cases, which it has taken.
    DecodedBytes DecodeOther(std::string_view bytes, bool last) const;
};

namespace detail {
constexpr bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
// GBK's and GB 18030's trail bytes.
constexpr bool IsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte != 0x7F && byte != 0xFF;
}
constexpr bool IsFourByteDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}
} // namespace detail

// Inline for the common cases, ASCII and a pair or four bytes that are a character,
// which texts of millions of characters take a call each.
[[gnu::always_inline]] inline DecodedBytes Charset::DecodeNext(std::string_view bytes,
                                                               bool last) const {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        return {1, first};
    }
    if (detail::IsLeadByte(first) && bytes.size() >= 2) {
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (detail::IsTrailByte(second)) {
            char32_t character = 0;
            switch (set) {
            case kGb2312:
                // 0 for a lead or trail byte below A1 too.
                character = Cp936::Gb2312Character(first, second);
                break;
            case kGbk:
                character = Cp936::PairCharacter(first, second);
                break;
            case kGb18030:
                character = Gb18030::PairInEdition(Gb18030::PairCharacter(first, second), edition);
                break;
            }
            if (character != 0) {
                return {2, character};
            }
        } else if (set == kGb18030 && bytes.size() >= 4 && detail::IsFourByteDigit(second) &&
                   detail::IsLeadByte(static_cast<unsigned char>(bytes[2])) &&
                   detail::IsFourByteDigit(static_cast<unsigned char>(bytes[3]))) {
            if (const char32_t character =
                    Gb18030::FourByteCharacter(first, second, static_cast<unsigned char>(bytes[2]),
                                               static_cast<unsigned char>(bytes[3]))) {
                return {4, Gb18030::FourBytesInEdition(character, edition)};
            }
        }
    }
    return DecodeOther(bytes, last);
}

} // namespace gbcode
