#include "core/Charset.h"

#include "core/Utf8.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace gbcode {

namespace {

// GB2312's lead and trail bytes, as EUC-CN stores areas and positions 01-94.
bool IsGb2312Byte(unsigned char byte) {
    return byte >= 0xA1 && byte <= 0xFE;
}

// Eight bytes at once: runs of ASCII are most of many texts.
std::uint64_t Word(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The UTF-8 of a pair's character in its first bytes and their number in the last; all
// zero when the pair is no character. Four bytes are stored where three are meant: the
// next character's overwrites the fourth. By lead byte 80-FF and any second byte, so
// that one look-up tells a pair from everything else.
using PairUtf8 = std::array<char, 4>;
constexpr std::size_t kPairs = 0x80 * 0x100;
constexpr std::size_t PairIndex(unsigned char lead, unsigned char trail) {
    return static_cast<std::size_t>(lead & 0x7F) << 8 | trail;
}

// The UTF-8 of every pair in a set, made from DecodeNext the first time the set's text is
// decoded, once a run.
template <Charset::Set kSet, Gb18030::Edition kEdition> const PairUtf8* PairsInUtf8() {
    static const std::vector<PairUtf8> pairs = [] {
        std::vector<PairUtf8> made(kPairs);
        const Charset charset(kSet, kEdition);
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
                const DecodedBytes decoded = charset.DecodeNext(std::string_view(bytes, 2), true);
                if (decoded.length == 2) {
                    PairUtf8& utf8 = made[PairIndex(static_cast<unsigned char>(lead),
                                                    static_cast<unsigned char>(trail))];
                    utf8[3] = static_cast<char>(Utf8::Encode(decoded.codePoint, utf8.data()));
                }
            }
        }
        return made;
    }();
    return pairs.data();
}

// The runs read while eight bytes are left, so that no check of the end is made within a
// character, nor for a word of ASCII; what is left is DecodeNext's and Encode's.
constexpr std::ptrdiff_t kLeftAtLeast = 8;

template <Charset::Set kSet, Gb18030::Edition kEdition>
Charset::Run DecodeRun(std::string_view text, char* const start) {
    const PairUtf8* const pairs = PairsInUtf8<kSet, kEdition>();
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* in = begin;
    const unsigned char* const end = begin + text.size();
    char* out = start;
    while (end - in >= kLeftAtLeast) {
        const unsigned char first = in[0];
        if (first < 0x80) {
            if (const std::uint64_t word = Word(in); (word & kHighBits) == 0) {
                std::memcpy(out, &word, sizeof word);
                in += 8;
                out += 8;
                continue;
            }
            *out++ = static_cast<char>(first);
            ++in;
            continue;
        }
        const unsigned char second = in[1];
        const PairUtf8& utf8 = pairs[PairIndex(first, second)];
        if (utf8[3] != 0) {
            std::memcpy(out, utf8.data(), utf8.size());
            out += utf8[3];
            in += 2;
            continue;
        }
        if (kSet != Charset::kGb18030 || !detail::IsLeadByte(first) ||
            !detail::IsFourByteDigit(second) || !detail::IsLeadByte(in[2]) ||
            !detail::IsFourByteDigit(in[3])) {
            break;
        }
        const char32_t character = Gb18030::FourByteCharacter(first, second, in[2], in[3]);
        if (character == 0) {
            break;
        }
        out += Utf8::Encode(Gb18030::FourBytesInEdition(character, kEdition), out);
        in += 4;
    }
    return {static_cast<std::size_t>(in - begin), static_cast<std::size_t>(out - start)};
}

// A character's bytes in a set written at out: how many, or 0 for one EncodeUtf8 leaves
// to Encode.
template <Charset::Set kSet, Gb18030::Edition kEdition>
[[gnu::always_inline]] inline int EncodeCommon(char32_t codePoint, unsigned char* out) {
    if constexpr (kSet == Charset::kGb18030) {
        return Gb18030::Encode(codePoint, out, kEdition);
    } else {
        const int pair = Cp936::BytesOf(codePoint);
        if (pair <= 0xFF) {
            return 0;
        }
        const auto lead = static_cast<unsigned char>(pair >> 8);
        const auto trail = static_cast<unsigned char>(pair & 0xFF);
        if (kSet == Charset::kGb2312 && Cp936::Gb2312Character(lead, trail) == 0) {
            return 0;
        }
        out[0] = lead;
        out[1] = trail;
        return 2;
    }
}

template <Charset::Set kSet, Gb18030::Edition kEdition>
Charset::Run EncodeRun(std::string_view text, char* const start) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* in = begin;
    const unsigned char* const end = begin + text.size();
    auto* out = reinterpret_cast<unsigned char*>(start);
    while (end - in >= kLeftAtLeast) {
        const unsigned char first = in[0];
        if (first < 0x80) {
            if (const std::uint64_t word = Word(in); (word & kHighBits) == 0) {
                std::memcpy(out, &word, sizeof word);
                in += 8;
                out += 8;
                continue;
            }
            *out++ = first;
            ++in;
            continue;
        }
        // A whole character of two, three or four bytes in its shortest form, as
        // Utf8::DecodeOther reads it (RFC 3629's ranges of the second byte).
        char32_t codePoint = 0;
        int length = 0;
        const auto continuation = [](unsigned char byte) { return (byte & 0xC0) ^ 0x80; };
        if ((first & 0xF0) == 0xE0) {
            codePoint =
                static_cast<char32_t>((first & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
            // Below 0800 an overlong form; then the surrogates.
            if ((continuation(in[1]) | continuation(in[2])) != 0 || codePoint < 0x800 ||
                codePoint - 0xD800 < 0x800) {
                break;
            }
            length = 3;
        } else if (first >= 0xC2 && first <= 0xDF) {
            if (continuation(in[1]) != 0) {
                break;
            }
            codePoint = static_cast<char32_t>((first & 0x1F) << 6 | (in[1] & 0x3F));
            length = 2;
        } else if (first >= 0xF0 && first <= 0xF4) {
            codePoint = static_cast<char32_t>((first & 0x07) << 18 | (in[1] & 0x3F) << 12 |
                                              (in[2] & 0x3F) << 6 | (in[3] & 0x3F));
            if ((continuation(in[1]) | continuation(in[2]) | continuation(in[3])) != 0 ||
                codePoint < 0x10000 || codePoint > 0x10FFFF) {
                break;
            }
            length = 4;
        } else {
            break;
        }
        const int written = EncodeCommon<kSet, kEdition>(codePoint, out);
        if (written == 0) {
            break;
        }
        out += written;
        in += length;
    }
    return {static_cast<std::size_t>(in - begin),
            static_cast<std::size_t>(reinterpret_cast<char*>(out) - start)};
}

// Calls run<set, edition>, the set and edition known to the compiler in the loop.
template <template <Charset::Set, Gb18030::Edition> typename Loop>
Charset::Run RunIn(const Charset& charset, std::string_view text, char* out) {
    switch (charset.set) {
    case Charset::kGb2312:
        return Loop<Charset::kGb2312, Gb18030::Edition::k2022>::Run(text, out);
    case Charset::kGbk:
        return Loop<Charset::kGbk, Gb18030::Edition::k2022>::Run(text, out);
    case Charset::kGb18030:
        break;
    }
    switch (charset.edition) {
    case Gb18030::Edition::k2005:
        return Loop<Charset::kGb18030, Gb18030::Edition::k2005>::Run(text, out);
    case Gb18030::Edition::k2022:
        break;
    case Gb18030::Edition::kWhatwg:
        return Loop<Charset::kGb18030, Gb18030::Edition::kWhatwg>::Run(text, out);
    }
    return Loop<Charset::kGb18030, Gb18030::Edition::k2022>::Run(text, out);
}

template <Charset::Set kSet, Gb18030::Edition kEdition> struct Decoding {
    static Charset::Run Run(std::string_view text, char* out) {
        return DecodeRun<kSet, kEdition>(text, out);
    }
};
template <Charset::Set kSet, Gb18030::Edition kEdition> struct Encoding {
    static Charset::Run Run(std::string_view text, char* out) {
        return EncodeRun<kSet, kEdition>(text, out);
    }
};

} // namespace

Charset::Run Charset::DecodeToUtf8(std::string_view bytes, char* out) const {
    return RunIn<Decoding>(*this, bytes, out);
}

Charset::Run Charset::EncodeUtf8(std::string_view utf8, char* out) const {
    return RunIn<Encoding>(*this, utf8, out);
}

CharsetBytes CharsetBytes::Of(std::string_view bytes) {
    CharsetBytes of;
    for (const char byte : bytes.substr(0, of.bytes.size())) {
        of.bytes[static_cast<std::size_t>(of.size++)] = static_cast<unsigned char>(byte);
    }
    return of;
}

DecodedBytes Charset::DecodeOther(std::string_view bytes, bool last) const {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        return {1, first};
    }
    const bool gb2312 = set == kGb2312;
    const bool whatwg = set == kGb18030 && edition == Gb18030::Edition::kWhatwg;
    if (gb2312 ? !IsGb2312Byte(first) : !detail::IsLeadByte(first)) {
        if (whatwg && first == 0x80) {
            return {1, 0x20AC};
        }
        if (set != kGbk) {
            return {-1, 0};
        }
        std::size_t position = 0;
        return {1, Cp936::DecodeNext(bytes.substr(0, 1), position)};
    }
    if (bytes.size() < 2) {
        return {last ? -1 : 0, 0};
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (gb2312 ? IsGb2312Byte(second) : detail::IsTrailByte(second) || (whatwg && second == 0xFF)) {
        // A pair of the form would have been a character in DecodeNext.
        return {-2, 0};
    }
    if (set != kGb18030 || !detail::IsFourByteDigit(second)) {
        return {-1, 0};
    }
    if (bytes.size() >= 3 && !detail::IsLeadByte(static_cast<unsigned char>(bytes[2]))) {
        return {-1, 0};
    }
    if (bytes.size() < 4) {
        return {last ? -static_cast<int>(bytes.size()) : 0, 0};
    }
    if (!detail::IsFourByteDigit(static_cast<unsigned char>(bytes[3]))) {
        return {-1, 0};
    }
    const Gb18030::Decoded decoded = Gb18030::DecodeNext(bytes.substr(0, 4), edition);
    return decoded.length == 4 ? DecodedBytes{4, decoded.codePoint} : DecodedBytes{-4, 0};
}

CharsetBytes Charset::Encode(char32_t codePoint) const {
    CharsetBytes encoded;
    const auto setBytes = [&](int bytes) {
        if (bytes > 0xFF) {
            encoded.bytes = {static_cast<unsigned char>(bytes >> 8),
                             static_cast<unsigned char>(bytes & 0xFF)};
            encoded.size = 2;
        } else if (bytes >= 0) {
            encoded.bytes = {static_cast<unsigned char>(bytes)};
            encoded.size = 1;
        }
    };
    switch (set) {
    case kGb2312:
        // ASCII is one byte in GB2312 as it is stored (EUC-CN), as it decodes.
        if (codePoint < 0x80) {
            setBytes(static_cast<int>(codePoint));
        } else if (const std::uint16_t pair = Cp936::Gb2312Bytes(codePoint)) {
            setBytes(pair);
        }
        break;
    case kGbk:
        setBytes(Cp936::BytesOf(codePoint));
        break;
    case kGb18030:
        encoded.size = Gb18030::Encode(codePoint, encoded.bytes.data(), edition);
        break;
    }
    return encoded;
}

std::optional<char32_t> Charset::Decode(std::string_view bytes) const {
    if (bytes.empty()) {
        return std::nullopt;
    }
    const DecodedBytes decoded = DecodeNext(bytes, true);
    if (decoded.length != static_cast<int>(bytes.size())) {
        return std::nullopt;
    }
    return decoded.codePoint;
}

std::size_t Charset::FormLength(std::string_view bytes) const {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.empty()) {
        return 0;
    }
    if (set == kGb2312 && byte(0) >= 0x80) {
        return bytes.size() >= 2 ? 2 : 0;
    }
    if (!detail::IsLeadByte(byte(0))) {
        return byte(0) < 0x80 || set == kGbk ? 1 : 0;
    }
    if (bytes.size() >= 2 && detail::IsTrailByte(byte(1))) {
        return 2;
    }
    if (set == kGb18030 && bytes.size() >= 4 && detail::IsFourByteDigit(byte(1)) &&
        detail::IsLeadByte(byte(2)) && detail::IsFourByteDigit(byte(3))) {
        return 4;
    }
    return 0;
}

std::string_view Charset::Name() const {
    switch (set) {
    case kGb2312:
        return "GB2312";
    case kGbk:
        return "GBK";
    case kGb18030:
        switch (edition) {
        case Gb18030::Edition::k2005:
            return "GB 18030-2005";
        case Gb18030::Edition::k2022:
            return "GB 18030";
        case Gb18030::Edition::kWhatwg:
            return "GB 18030 (WHATWG)";
        }
        break;
    }
    return "";
}

} // namespace gbcode
