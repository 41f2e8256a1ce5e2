#include "lookup/Row.h"

#include "core/AsciiDigits.h"
#include "core/Cp936.h"

namespace gbcode::lookup {

namespace {

// The row of a GB2312 pair, without a character when the pair is none.
Row OfPair(std::uint16_t pair, Charset charset) {
    if (const char32_t character =
            Cp936::Gb2312Character(Cp936::LeadByte(pair), Cp936::TrailByte(pair))) {
        return Row::OfCharacter(character, charset);
    }
    return Row();
}

int HexValue(std::string_view hex) {
    int value = 0;
    for (const char c : hex) {
        value = value * 16 + AsciiDigits::HexDigitValue(c);
    }
    return value;
}

} // namespace

Row Row::OfCode(std::string_view code, Charset charset) {
    Row row = OfPair(Cp936::PairOfAreaPositionCode(code), charset);
    if (!row.character) {
        row.givenCode = code;
    }
    return row;
}

// Four hexadecimal digits, each byte 21-7E.
Row Row::OfExchange(std::string_view exchange, Charset charset) {
    Row row =
        OfPair(Cp936::PairOfExchangeCode(static_cast<std::uint16_t>(HexValue(exchange))), charset);
    if (!row.character) {
        row.givenExchange = exchange;
    }
    return row;
}

// A byte sequence of the character set (IsSequence).
Row Row::OfInternal(std::string_view internal, Charset charset) {
    Row row;
    const std::string bytes = AsciiDigits::BytesOfHex(internal);
    if (const std::optional<char32_t> character = charset.Decode(bytes)) {
        row.character = *character;
        row.pair = Cp936::Gb2312Bytes(*character);
        row.internal = CharsetBytes::Of(bytes);
    } else {
        row.givenInternal = internal;
    }
    return row;
}

} // namespace gbcode::lookup
