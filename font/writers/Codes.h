#pragma once

#include "font/glyphs/GlyphSource.h"

#include <string>

namespace gbcode::font {

// A character's codes as the formats and messages write them.
struct CodeTexts {
    // "1601", the area-position code; empty for a character that is not GB2312's.
    std::string areaPosition;
    // "B0A1", the internal code in hexadecimal: 2 digits for an ASCII character, 4 for a
    // pair, 8 for GB 18030's four bytes.
    std::string internal;
};
CodeTexts CodeTextsOf(const Character& character);

// "啊 1601 B0A1", the character and its codes, "丂 - 8140" for one that is not GB2312's;
// "A 41", an ASCII character and its byte.
std::string Codes(const Character& character);

} // namespace gbcode::font
