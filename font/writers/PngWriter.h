#pragma once

#include "cli/Output.h"
#include "font/writers/Formats.h"

#include <memory>

namespace gbcode::font {

// A PNG sheet of the glyphs, grey, to see a set at a glance before flashing it: a grid
// of cells, 16 a row (with positions, an area a row), each cell the glyph at a zoom and
// under it its area-position code and internal code in digits of the program's own.
// Lit bits are black, levels of ink grey. Written a row of cells at a time, so that a
// sheet of every area costs no more memory than one row.
std::unique_ptr<GlyphWriter> MakePngWriter(const Glyphs& glyphs, cli::Output& out);

} // namespace gbcode::font
