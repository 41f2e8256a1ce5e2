#pragma once

#include "font/GlyphSource.h"

#include <string>
#include <vector>

// FreeType's own types, kept out of the other sources.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_GlyphSlotRec_;

namespace gbcode::font {

// The glyphs of a font file FreeType reads (TrueType and OpenType fonts and
// collections, PCF, BDF), width x height dots each. A bitmap strike of the font at
// that size is used when it has one; else the outlines are rendered in FreeType's
// monochrome mode, each glyph centred on its advance. Every glyph is drawn at one
// place: the font's own baseline (a strike's ascent; the outlines' ascender and
// descender centred on the cell), unless another fits more of the font's GB2312 glyphs
// whole in the cell; then the nearest such. Across, likewise from the strike's left
// edge or the centring.
class FreeTypeFont : public GlyphSource {
public:
    // Throws cli::Error naming the file when FreeType cannot open it, when it has no Unicode
    // character map, or when it has neither outlines nor a strike of that size.
    FreeTypeFont(const std::string& path, int width, int height);
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    bool Has(const Character& character) const override;
    PlacedGlyph Glyph(const Character& character) override;
    int Ascent() const override { return ascent_; }

    // Whether the glyphs come from a strike of the font.
    bool FromStrike() const { return strike_; }

private:
    // The flags of every glyph's loading but FT_LOAD_RENDER.
    int LoadFlags() const;
    // The column of the cell the loaded glyph's bitmap starts at, before shift_.
    int Left(const FT_GlyphSlotRec_& slot) const;
    // Sets ascent_ and shift_ from the ink of every GB2312 glyph of the font.
    void Place(int fontAscent);

    // The decompressed bytes of a gzip-compressed font, which FreeType reads in place.
    std::vector<unsigned char> data_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int width_;
    int height_;
    bool strike_ = false;
    int ascent_ = 0;
    // Columns added to every glyph's place across.
    int shift_ = 0;
};

} // namespace gbcode::font
