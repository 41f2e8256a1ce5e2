#pragma once

#include <span>

// Where a font's glyphs go in their cells: one offset for all of them along each axis,
// so that text lines up, chosen from the extents of their ink.
namespace gbcode::font {

// The dots a glyph's ink covers along one axis, [first, end), where its place in the
// cell puts them before the common offset is added.
struct Extent {
    int first;
    int end;
};

// The offset that, added to every extent, fits the most of them whole in a cell of
// cell dots; of several such, the nearest to preferred (the font's own place).
int CommonOffset(std::span<const Extent> extents, int cell, int preferred);

} // namespace gbcode::font
