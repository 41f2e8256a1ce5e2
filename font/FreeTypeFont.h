#pragma once

#include "font/GlyphSource.h"

#include <string>
#include <vector>

// FreeType's own types, kept out of the other sources.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace gbcode::font {

// The glyphs of a font file FreeType reads (TrueType and OpenType fonts and
// collections, PCF, BDF), width x height dots each. A bitmap strike of the font at
// that size is used when it has one; else the outlines are rendered in FreeType's
// monochrome mode, each glyph centred on its advance, the font's ascender and
// descender centred on the cell's height.
class FreeTypeFont : public GlyphSource {
public:
    // Throws cli::Error naming the file when FreeType cannot open it, when it has no Unicode
    // character map, or when it has neither outlines nor a strike of that size.
    FreeTypeFont(const std::string& path, int width, int height);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    bool Has(const Character& character) const override;
    Bitmap Glyph(const Character& character) override;
    int Ascent() const override { return ascent_; }

    // Whether the glyphs come from a strike of the font.
    bool FromStrike() const { return strike_; }

private:
    // The decompressed bytes of a gzip-compressed font, which FreeType reads in place.
    std::vector<unsigned char> data_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int width_;
    int height_;
    bool strike_ = false;
    int ascent_ = 0;
};

} // namespace gbcode::font
