#pragma once

#include "font/glyphs/GlyphSource.h"
#include "font/glyphs/Placement.h"
#include "font/sources/Faces.h"
#include "font/sources/FontFile.h"
#include "font/sources/PcfStrike.h"
#include "font/sources/SbitStrike.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// FreeType's own types, kept out of the other sources.
struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_GlyphSlotRec_;

namespace gbcode::font {

// How FreeType fits outlines to the grid of dots: not at all; lightly, the auto-hinter
// on heights alone (what lv_font_conv does); the font's own instructions; or the
// auto-hinter in both directions.
enum class Hinting { kNone, kLight, kNormal, kAuto };

// Which face of the file, and how its outlines are rendered.
struct Rendering {
    // --face's value: an index or a name; empty, the face meant for simplified Chinese.
    std::string face;
    // Bits a dot: 1 in FreeType's monochrome mode, 2, 4 or 8 anti-aliased, each of its
    // 256 levels of grey made one of 2^bits, evenly.
    int bits = 1;
    // By default the font's own at 1 bit a dot, light at more.
    std::optional<Hinting> hinting;
};

// The glyphs of a font file FreeType reads (TrueType and OpenType fonts and
// collections, PCF, BDF), width x height dots each. A bitmap strike of the font at
// that size is used when it has one; else the outlines are rendered in FreeType's
// monochrome mode, each glyph centred on its advance. Every glyph is drawn at one
// place: the font's own baseline (a strike's ascent; the outlines' ascender and
// descender centred on the cell) and, across, the strike's left edge or the centring;
// once placed, the nearest place that fits the most of the font's GB2312 glyphs whole
// in the cell.
class FreeTypeFont : public GlyphSource {
public:
    // Throws cli::Error naming the file when FreeType cannot open it, when it has no Unicode
    // character map, or when it has neither outlines nor a strike of that size.
    // Throws cli::Error for a face the collection does not have, listing those it has.
    FreeTypeFont(const std::string& path, int width, int height, const Rendering& rendering = {});
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    bool Has(const Character& character) const override;
    PlacedGlyph Glyph(const Character& character) override;
    int Ascent() const override { return ascent_; }
    // Outlines drawn on their advance, unhinted (16ths of a dot); a strike's glyphs on
    // the cell's width.
    DrawnGlyph Drawn(const Character& character) override;

    // Finds the place described above from the ink of every GB2312 glyph, read on several
    // threads, which small cells keep rendered for the run; for the half-width font,
    // across alone, from the printable ASCII characters'. Glyphs drawn from their origins,
    // as LVGL's fonts are, need no place.
    void Place();

    // The faces of the file, and the one drawn.
    const std::vector<Face>& Faces() const { return faces_; }
    const Face& Used() const { return faces_[static_cast<std::size_t>(used_)]; }

    // The same font opened again: a FreeType face is one thread's.
    std::unique_ptr<GlyphSource> Another() const override;

    // The same font with its glyphs in cells half as wide, the printable ASCII
    // characters' (8 x 16 beside 16 x 16), on this one's baseline: placed after it.
    std::unique_ptr<FreeTypeFont> HalfWidth() const;

private:
    // The file, faces and place of another opened on the same size; with shareFace, its
    // FreeType face too, for a font never read at the same time as that one.
    FreeTypeFont(const FreeTypeFont& same, int cellWidth, bool shareFace);
    // Scales the outlines to the cell; false when there are none or they cannot be.
    bool SetPixelSizes();
    // The flags of every glyph's loading but FT_LOAD_RENDER.
    int LoadFlags() const;
    // The column of the cell the loaded glyph's bitmap starts at, before shift_.
    int Left(const FT_GlyphSlotRec_& slot) const;
    // The extents across and down of every stride-th GB2312 position's glyph from the
    // first-th.
    std::pair<std::vector<Extent>, std::vector<Extent>> Extents(std::size_t first,
                                                                std::size_t stride);
    // Loads a character's glyph into the face's slot, not rendered; false when the font
    // has none or it cannot be loaded.
    bool LoadUnrendered(char32_t codePoint);
    // The extents across and down of the ink of the glyph loaded; nullopt for none.
    std::optional<std::pair<Extent, Extent>> LoadedExtents() const;

    // A glyph loaded and rendered while placing, to be drawn without loading it again:
    // its dots and where they start, across before shift_ (Left) and down from the
    // baseline (the slot's bitmap_top).
    struct Rendered {
        Bitmap dots;
        int left;
        int top;
    };
    // Loads a glyph into the face's slot, rendered; throws GlyphError.
    void Load(const Character& character);
    // A glyph rendered, read straight from the font or from FreeType's slot; throws
    // GlyphError.
    Rendered Loaded(const Character& character);
    // A glyph of the font read straight from its tables, a PCF font's or a strike's;
    // nullopt for one FreeType is left to load.
    std::optional<Rendered> Direct(char32_t codePoint) const;
    // The slot's glyph as it is, its dots of rendering_.bits bits.
    Bitmap SlotBitmap() const;

    // What the place depends on besides the file, for the place kept between runs.
    std::string PlaceDependsOn() const;
    // Opens face used_ of file_, found by name; throws cli::Error naming it.
    void Open(const std::string& name);

    std::string path_;
    Rendering rendering_;
    // Each GB2312 position's glyph as placing rendered it, shared by the font opened
    // again; none for a small cell's font, to keep a large one's bitmaps out of memory.
    std::shared_ptr<std::vector<std::optional<Rendered>>> rendered_;
    std::vector<Face> faces_;
    int used_ = 0;
    // The file's bytes, which FreeType reads in place, shared with the same font opened
    // again.
    std::shared_ptr<const FontFile> file_;
    // A PCF font's glyphs, or a strike's, read without FreeType; none for another font.
    std::shared_ptr<const PcfStrike> pcf_;
    std::shared_ptr<const SbitStrike> sbit_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    // The library and, with it, the face: the half-width font's are the font's.
    std::shared_ptr<FT_LibraryRec_> owner_;
    // The size the font is drawn at, and the width of the cells its glyphs go in.
    int width_;
    int height_;
    int cellWidth_;
    bool strike_ = false;
    // The font's own baseline, and the one placing chose.
    int fontAscent_ = 0;
    int ascent_ = 0;
    // Columns added to every glyph's place across.
    int shift_ = 0;
};

} // namespace gbcode::font
