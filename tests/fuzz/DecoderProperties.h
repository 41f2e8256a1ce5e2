#pragma once

// The properties every byte-text decoder of the core must have, for the fuzz targets of
// the UTF-8 and GB 18030 decoders. A Codec has kMaxLength, Decode(text) -> {length,
// codePoint} as Utf8::Decoded, and Encode(codePoint, std::string&) appending the bytes.
//
// The input is a text and how to cut it: its first byte's low three bits say how many
// bytes after it are piece lengths (0-255 each); the rest is the text, whose last piece
// is what the lengths leave.
#include "FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace gbcode::fuzz {

// What a reader makes of a text: each character, or a byte that starts none, or a
// sequence the text ends inside.
struct Event {
    enum Kind { kCharacter, kNoCharacter, kCutShort } kind;
    std::size_t offset;
    char32_t codePoint;
    bool operator==(const Event&) const = default;
};

inline std::string CodePoint(char32_t codePoint) {
    char text[12];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

inline std::string Describe(const std::vector<Event>& events) {
    std::string text;
    for (const Event& e : events) {
        text += e.kind == Event::kCharacter     ? CodePoint(e.codePoint)
                : e.kind == Event::kNoCharacter ? "bad"
                                                : "cut";
        // Piece by piece: GCC 12 warns, wrongly, of a literal + a temporary (-Wrestrict).
        text += '@';
        text += std::to_string(e.offset);
        text += ' ';
    }
    return text;
}

// Reads bytes from offset base on, as far as they go; returns where a sequence that the
// bytes end inside starts (bytes.size() when none does).
template <typename Codec>
std::size_t ReadAll(std::string_view bytes, std::size_t base, std::vector<Event>& events) {
    std::size_t position = 0;
    while (position < bytes.size()) {
        const std::string_view rest = bytes.substr(position);
        const auto decoded = Codec::Decode(rest);
        if (decoded.length == 0) {
            Require(rest.size() < static_cast<std::size_t>(Codec::kMaxLength), [&] {
                return "a whole sequence's length, " + Quoted(rest) + ", reads as cut short";
            });
            return position;
        }
        if (decoded.length < 0) {
            events.push_back({Event::kNoCharacter, base + position, 0});
            ++position;
            continue;
        }
        Require(decoded.length <= static_cast<int>(rest.size()) &&
                    decoded.length <= Codec::kMaxLength,
                [&] {
                    return Quoted(rest) + " reads as " + std::to_string(decoded.length) + " bytes";
                });
        // The bytes are the one way to write the character: encoding gives them back.
        const std::string_view sequence = rest.substr(0, static_cast<std::size_t>(decoded.length));
        std::string encoded;
        Codec::Encode(decoded.codePoint, encoded);
        Require(encoded == sequence, [&] {
            return Quoted(sequence) + " decodes to " + CodePoint(decoded.codePoint) +
                   ", which encodes to " + Quoted(encoded);
        });
        events.push_back({Event::kCharacter, base + position, decoded.codePoint});
        position += sequence.size();
    }
    return position;
}

template <typename Codec> std::vector<Event> ReadWhole(std::string_view text) {
    std::vector<Event> events;
    const std::size_t end = ReadAll<Codec>(text, 0, events);
    if (end < text.size()) {
        events.push_back({Event::kCutShort, end, 0});
    }
    return events;
}

// As a streaming reader does: each piece read after what the previous one ended inside.
template <typename Codec>
std::vector<Event> ReadStreamed(std::string_view text, const std::vector<std::size_t>& cuts) {
    std::vector<Event> events;
    std::string carried;
    std::size_t carriedOffset = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t end = i < cuts.size() ? cuts[i] : text.size();
        const std::string buffer = carried + std::string(text.substr(begin, end - begin));
        const std::size_t read = ReadAll<Codec>(buffer, carriedOffset, events);
        carried = buffer.substr(read);
        carriedOffset += read;
        begin = end;
    }
    if (!carried.empty()) {
        events.push_back({Event::kCutShort, carriedOffset, 0});
    }
    return events;
}

template <typename Codec> void CheckRoundTrip(char32_t codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
        return;
    }
    std::string encoded;
    Codec::Encode(codePoint, encoded);
    const auto decoded = Codec::Decode(encoded);
    Require(decoded.length == static_cast<int>(encoded.size()) && decoded.codePoint == codePoint,
            [&] {
                return CodePoint(codePoint) + " encodes to " + Quoted(encoded) +
                       ", which does not decode back";
            });
}

template <typename Codec> void CheckDecoder(std::string_view input) {
    if (input.empty()) {
        return;
    }
    const std::size_t cutCount =
        std::min<std::size_t>(static_cast<unsigned char>(input[0]) & 7, input.size() - 1);
    const std::string_view lengths = input.substr(1, cutCount);
    const std::string_view text = input.substr(1 + cutCount);
    std::vector<std::size_t> cuts;
    std::size_t cut = 0;
    for (const char length : lengths) {
        cut = std::min(text.size(), cut + static_cast<unsigned char>(length));
        cuts.push_back(cut);
    }

    const std::vector<Event> whole = ReadWhole<Codec>(text);
    const std::vector<Event> streamed = ReadStreamed<Codec>(text, cuts);
    Require(whole == streamed, [&] {
        return Quoted(text) + " reads whole as " + Describe(whole) + "but streamed as " +
               Describe(streamed);
    });

    // Any code point, taken from three bytes at a time, round-trips.
    for (std::size_t i = 0; i + 3 <= text.size(); i += 3) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        CheckRoundTrip<Codec>((char32_t{byte(0)} << 16 | char32_t{byte(1)} << 8 | byte(2)) %
                              0x110000);
    }
}

} // namespace gbcode::fuzz
