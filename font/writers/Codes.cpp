#include "font/writers/Codes.h"

#include "core/AsciiDigits.h"
#include "core/Cp936.h"
#include "core/Gb18030.h"
#include "core/Utf8.h"

namespace gbcode::font {

CodeTexts CodeTextsOf(const Character& character) {
    CodeTexts texts;
    if (IsAscii(character)) {
        AsciiDigits::AppendHex(texts.internal, character.pair, 2);
        return texts;
    }
    if (character.pair == 0) {
        unsigned char bytes[Gb18030::kMaxLength];
        const int length = Gb18030::Encode(character.codePoint, bytes);
        for (int i = 0; i < length; ++i) {
            AsciiDigits::AppendHex(texts.internal, bytes[i], 2);
        }
        return texts;
    }
    if (Cp936::Gb2312Character(Cp936::LeadByte(character.pair), Cp936::TrailByte(character.pair)) !=
        0) {
        texts.areaPosition = Cp936::AreaPositionCode(character.pair);
    }
    AsciiDigits::AppendHex(texts.internal, character.pair, 4);
    return texts;
}

std::string Codes(const Character& character) {
    std::string text;
    Utf8::Append(text, character.codePoint);
    const CodeTexts texts = CodeTextsOf(character);
    if (!IsAscii(character)) {
        text += ' ' + (texts.areaPosition.empty() ? "-" : texts.areaPosition);
    }
    return text + ' ' + texts.internal;
}

} // namespace gbcode::font
