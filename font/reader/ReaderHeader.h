#pragma once

#include <string_view>

namespace gbcode::font {

// The text of font/reader/gbfont.h, built into the program for --reader.
std::string_view ReaderHeader();
// The text of font/reader/gbfont_lvgl.h, for --reader=lvgl.
std::string_view LvglReaderHeader();

} // namespace gbcode::font
