#pragma once

#include "core/Charset.h"
#include "core/Cp936.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace gbcode::lookup {

// One row of the output: a character of the text or of a code, with its GB2312 codes
// and its bytes in the character set.
struct Row {
    std::optional<char32_t> character;
    // The GB2312 pair, lead << 8 | trail, of which the code and the exchange code are
    // made; 0 when the character is not in GB2312.
    std::uint16_t pair = 0;
    // The bytes in the character set: the internal code.
    CharsetBytes internal;
    // When nothing matched: the code, exchange code or internal code as given (the
    // hexadecimal ones in upper case).
    std::string_view givenCode;
    std::string_view givenExchange;
    std::string_view givenInternal;

    bool Matched() const { return internal.size != 0; }

    static Row OfCharacter(char32_t character, Charset charset) {
        return OfCharacter(character, Cp936::Gb2312Bytes(character), charset);
    }
    // pair: the character's GB2312 pair, or 0.
    static Row OfCharacter(char32_t character, std::uint16_t pair, Charset charset) {
        Row row;
        row.character = character;
        row.pair = pair;
        row.internal = charset == Charset::kGb2312 && character >= 0x80 ? PairBytes(pair)
                                                                        : charset.Encode(character);
        return row;
    }
    static Row OfCode(std::string_view code, Charset charset);
    static Row OfExchange(std::string_view exchange, Charset charset);
    static Row OfInternal(std::string_view internal, Charset charset);

private:
    static CharsetBytes PairBytes(std::uint16_t pair) {
        CharsetBytes bytes;
        if (pair != 0) {
            bytes.bytes = {Cp936::LeadByte(pair), Cp936::TrailByte(pair)};
            bytes.size = 2;
        }
        return bytes;
    }
};

} // namespace gbcode::lookup
