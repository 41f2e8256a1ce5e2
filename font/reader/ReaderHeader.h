#pragma once

#include <string_view>

namespace gbcode::font {

// The text of font/reader/gbfont.h, built into the program for --reader.
std::string_view ReaderHeader();

} // namespace gbcode::font
