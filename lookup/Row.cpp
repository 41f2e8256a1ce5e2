#include "lookup/Row.h"

#include "core/Cp936.h"
#include "core/InternalCode.h"

namespace gbcode::lookup {

namespace {

Row OfPair(std::uint16_t pair) {
    Row row;
    if (const char32_t character = Cp936::Gb2312Character(
            static_cast<unsigned char>(pair >> 8), static_cast<unsigned char>(pair & 0xFF))) {
        row.character = character;
        row.pair = pair;
    }
    return row;
}

} // namespace

Row Row::OfCharacter(char32_t character) {
    Row row;
    row.character = character;
    row.pair = Cp936::Gb2312Bytes(character);
    return row;
}

Row Row::OfCode(std::string_view code) {
    Row row = OfPair(Cp936::PairOfAreaPositionCode(code));
    if (!row.Matched()) {
        row.givenCode = code;
    }
    return row;
}

// The internal code is four hexadecimal digits here, so the parse cannot fail.
Row Row::OfInternal(std::string_view internal) {
    const std::string bytes = ParseInternalCode(internal);
    Row row = OfPair(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                static_cast<unsigned char>(bytes[1])));
    if (!row.Matched()) {
        row.givenInternal = internal;
    }
    return row;
}

} // namespace gbcode::lookup
