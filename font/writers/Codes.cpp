#include "font/writers/Codes.h"

#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Utf8.h"

namespace gbcode::font {

std::string Codes(const Character& character) {
    std::string text;
    Utf8::Append(text, character.codePoint);
    text += ' ';
    if (IsAscii(character)) {
        AsciiDigits::AppendHex(text, character.pair, 2);
        return text;
    }
    text += Cp936::AreaPositionCode(character.pair) + ' ';
    AsciiDigits::AppendHex(text, character.pair, 4);
    return text;
}

} // namespace gbcode::font
