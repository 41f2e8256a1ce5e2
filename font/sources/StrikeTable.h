#pragma once

#include <optional>

struct FT_FaceRec_;

namespace gbcode::font {

// The ascender of a TrueType or OpenType font's bitmap strike of width x height dots, as
// its record in the EBLC (or CBLC) table holds it; nullopt for a font without the table
// or the strike. FreeType gives a strike the ascender of the outlines scaled to its size,
// but the strike's glyphs are drawn to the strike's own.
std::optional<int> StrikeAscender(FT_FaceRec_* face, int width, int height);

} // namespace gbcode::font
