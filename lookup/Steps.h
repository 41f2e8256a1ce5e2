#pragma once

#include "core/Charset.h"
#include "lookup/Row.h"

#include <string>

namespace gbcode::lookup {

// The worked conversion of a row with a character, a step a line, translated: the
// area and position in decimal and hexadecimal, 20H added to each to give the
// exchange code, 80H added to each byte of that to give the internal code, then the
// code point; beyond GB2312, the bytes in the character set alone.
std::string Steps(const Row& row, Charset charset);

} // namespace gbcode::lookup
