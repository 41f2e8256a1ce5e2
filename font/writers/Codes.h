#pragma once

#include "font/glyphs/GlyphSource.h"

#include <string>

namespace gbcode::font {

// "啊 1601 B0A1", the character and its codes; "A 41", an ASCII character and its byte.
std::string Codes(const Character& character);

} // namespace gbcode::font
