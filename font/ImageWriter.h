#pragma once

#include "cli/Output.h"
#include "font/Formats.h"

#include <memory>

namespace gbcode::font {

// The flash image that font/reader/gbfont.h reads and describes: the glyphs are held
// back (on disk beyond a buffer) until the last, since the index before them is only
// known then.
std::unique_ptr<GlyphWriter> MakeImageWriter(const Glyphs& glyphs, cli::Output& out);

} // namespace gbcode::font
