#pragma once

#include "cli/Output.h"
#include "font/writers/Formats.h"

#include <memory>

namespace gbcode::font {

// The flash image that font/reader/gbfont.h reads and describes.
std::unique_ptr<GlyphWriter> MakeImageWriter(const Glyphs& glyphs, cli::Output& out);

} // namespace gbcode::font
