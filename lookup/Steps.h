#pragma once

#include "core/Charset.h"
#include "lookup/Row.h"

#include <cstdint>
#include <string>

namespace gbcode::lookup {

// The worked conversion of a row, a step a line, translated: the area and position in
// decimal and hexadecimal, 20H added to each to give the exchange code, 80H added to
// each byte of that to give the internal code, with glyphBytes (not 0) the glyph's
// offset, then the code point; beyond GB2312, the bytes in the character set alone.
// For a code that names nothing, why: worked back to its area and position, which are
// none or hold no character.
std::string Steps(const Row& row, Charset charset, std::uint64_t glyphBytes);

} // namespace gbcode::lookup
