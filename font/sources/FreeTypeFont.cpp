/*
 * Opens a font file's bytes through FreeType and turns its glyphs into fixed cells of dots. The
 * constructor keeps one FreeType library and face, selects a strike of exactly the cell's size or
 * else scales the outlines, and for PCF and sfnt strikes also reads the glyphs straight from the
 * file's tables. Place must run before Glyph to change the baseline and shift: it measures the ink
 * of every GB2312 glyph, on several threads for outlines, and may keep each glyph's rendered dots
 * in rendered_ for Glyph. Copies made by Another and HalfWidth share the file, the faces, the
 * strike tables and rendered_, and HalfWidth's copies also share the face through owner_.
 */
#include "font/sources/FreeTypeFont.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "core/Cp936.h"
#include "font/sources/Hzk.h"
#include "font/sources/PlaceCache.h"
#include "font/sources/StrikeTable.h"
#include "font/sources/Threads.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace gbcode::font {

namespace {

// 26.6 fixed point, FreeType's unit of sizes and positions, to whole dots.
int Floor(FT_Pos value) {
    // C++ division truncates toward zero, so a negative value is negated and rounded up: -65 gives
    // -((65 + 63) / 64) = -2, the floor of -1.02, where -65 / 64 would give -1.
    return static_cast<int>(value >= 0 ? value / 64 : -((-value + 63) / 64));
}
// Adding half a dot (32) before flooring rounds halves up: 96 (1.5 dots) gives 2, and 95 gives 1.
int Rounded(FT_Pos value) {
    return Floor(value + 32);
}

using cli::Substitute;
using cli::Tr;

// Used in error messages, and to list a font's strikes, as "16 x 16".
std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The box of the ink of a glyph loaded and not rendered, in dots of its bitmap: a
// monochrome strike's bitmap read dot by dot; a grey one's, or an outline's as FreeType
// will render it (its bitmap's size is set on loading), whole. nullopt when it has none.
struct InkBox {
    int left;
    int top;
    int right;  // past the last column
    int bottom; // past the last row
};

// For a grey bitmap or an outline, the levels are not inspected, so the ink box is the whole
// bitmap; only a monochrome bitmap is scanned dot by dot.
std::optional<InkBox> LoadedInk(const FT_GlyphSlotRec_& slot) {
    const FT_Bitmap& bitmap = slot.bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    if (slot.format != FT_GLYPH_FORMAT_BITMAP || bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return width > 0 && rows > 0 ? std::optional<InkBox>({0, 0, width, rows}) : std::nullopt;
    }
    std::optional<InkBox> box;
    const int pitch = bitmap.pitch;
    for (int row = 0; row < rows; ++row) {
        // With a negative pitch the buffer's rows run bottom up, so buffer row `row` is image row
        // rows - 1 - row. The box is kept in image rows.
        const int y = pitch >= 0 ? row : rows - 1 - row;
        const unsigned char* line = bitmap.buffer + row * (pitch >= 0 ? pitch : -pitch);
        for (int column = 0; column < width; ++column) {
            // Dots are packed eight to a byte, most significant bit first: column 10 is bit 5 of
            // byte 1.
            if ((line[column / 8] >> (7 - column % 8) & 1) == 0) {
                continue;
            }
            // The first inked dot seeds the box, and each later dot can only widen it.
            if (!box) {
                box = InkBox{column, y, column + 1, y + 1};
            }
            box->left = std::min(box->left, column);
            box->right = std::max(box->right, column + 1);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y + 1);
        }
    }
    return box;
}

// The extents across and down of the ink of dots whose top left dot is left dots right of
// the origin and top dots above the baseline; nullopt for none.
std::optional<std::pair<Extent, Extent>> InkExtents(const Bitmap& dots, int left, int top) {
    // The box is found in the bitmap's own rows and columns and then moved. With top 12 and ink in
    // rows 2 to 13, the extent down is {-10, 2}: negative values lie above the baseline.
    std::optional<InkBox> box;
    for (int y = 0; y < dots.Height(); ++y) {
        for (int x = 0; x < dots.Width(); ++x) {
            if (!dots.At(x, y)) {
                continue;
            }
            if (!box) {
                box = InkBox{x, y, x + 1, y + 1};
            }
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x + 1);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y + 1);
        }
    }
    if (!box) {
        return std::nullopt;
    }
    return std::pair(Extent{left + box->left, left + box->right},
                     Extent{box->top - top, box->bottom - top});
}

// The load flags of a rendering: FreeType's monochrome mode at 1 bit a dot, its grey one
// (the light one where the hinting is light) at more.
FT_Int32 HintingFlags(const Rendering& rendering) {
    const bool mono = rendering.bits == 1;
    // Without an explicit choice, 1 bit a dot uses normal hinting and any more uses light hinting.
    const Hinting hinting = rendering.hinting.value_or(mono ? Hinting::kNormal : Hinting::kLight);
    // Monochrome mode asks for a 1-bit target and monochrome rendering. Grey uses the light target
    // only when the hinting is light, and the normal target otherwise.
    FT_Int32 flags =
        mono ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
             : (hinting == Hinting::kLight ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL);
    // Both light and auto force the auto-hinter. None turns hinting off, and normal adds no flag.
    switch (hinting) {
    case Hinting::kNone:
        flags |= FT_LOAD_NO_HINTING;
        break;
    case Hinting::kLight:
    case Hinting::kAuto:
        flags |= FT_LOAD_FORCE_AUTOHINT;
        break;
    case Hinting::kNormal:
        break;
    }
    return flags;
}

} // namespace

// Returns nullptr for fonts read straight from their tables, so they stay on one thread. Any other
// font gets a new FreeTypeFont with its own library and face.
std::unique_ptr<GlyphSource> FreeTypeFont::Another() const {
    // Glyphs read straight from the font are read faster on one thread than faces open.
    if (pcf_ != nullptr || sbit_ != nullptr) {
        return nullptr;
    }
    // The cell width is unchanged, so the copy keeps this font's shift_.
    return std::unique_ptr<GlyphSource>(new FreeTypeFont(*this, cellWidth_, false));
}

// Uses width_ / 2, so a 16-dot font gives 8-dot cells. Because the cell width differs, the copy's
// shift_ starts at 0, and its ascent_ is this font's.
std::unique_ptr<FreeTypeFont> FreeTypeFont::HalfWidth() const {
    // Its glyphs are drawn after the font's, never beside them.
    return std::unique_ptr<FreeTypeFont>(new FreeTypeFont(*this, width_ / 2, true));
}

// The order matters: file_ is opened in the initializer list, then the library is started, the
// faces are listed, the face is chosen and opened, and only then are the strike tables read and
// the ascent set.
FreeTypeFont::FreeTypeFont(const std::string& path, int width, int height,
                           const Rendering& rendering)
    : path_(path), rendering_(rendering), file_(FontFile::Open(path)), width_(width),
      height_(height), cellWidth_(width) {
    const std::string name = "--font=" + path;
    if (file_ == nullptr) {
        throw cli::Error(OpenFailure(name, path));
    }
    if (FT_Init_FreeType(&library_) != 0) {
        throw cli::Error(Substitute(Tr("{1}: FreeType cannot start"), {name}));
    }
    // ListFaces may leave face 0 open in first, so that face need not be opened a second time.
    FT_Face first = nullptr;
    try {
        faces_ = ListFaces(library_, *file_, &first);
        if (faces_.empty()) {
            throw cli::Error(OpenFailure(name, path));
        }
        used_ = Choose(faces_, rendering.face, "--face=" + rendering.face).index;
    } catch (const cli::Error&) {
        FT_Done_FreeType(library_);
        throw;
    }
    // Face 0 is kept as face_ so that Open skips opening it; any other face makes the first one
    // unneeded.
    if (used_ == 0) {
        face_ = first;
    } else {
        FT_Done_Face(first);
    }
    Open(name);
    // Only a selected strike is read without FreeType: PCF tables by format name, and sfnt
    // embedded bitmaps for face used_ at width x height.
    if (strike_ && std::string_view(FT_Get_Font_Format(face_)) == "PCF") {
        pcf_ = PcfStrike::Read(file_->Bytes());
    } else if (strike_ && FT_IS_SFNT(face_)) {
        sbit_ = SbitStrike::Read(file_->Bytes(), used_, width, height);
    }
    if (strike_) {
        // PCF and BDF fonts have their ascent here.
        fontAscent_ =
            StrikeAscender(face_, width, height).value_or(Rounded(face_->size->metrics.ascender));
    } else {
        // The ascender and descender centred on the cell.
        const FT_Size_Metrics& metrics = face_->size->metrics;
        const FT_Pos ascender = FT_MulFix(face_->ascender, metrics.y_scale);
        const FT_Pos descender = FT_MulFix(face_->descender, metrics.y_scale);
        // Centres ascender to descender on the cell. Take height 16, ascender 14 dots (896) and
        // descender -4 (-256): (1024 - 1152) / 2 + 896 = 832, so the ascent is 13.
        fontAscent_ = Rounded((height * 64 - (ascender - descender)) / 2 + ascender);
    }
    // The font's own baseline, used until Place chooses another.
    ascent_ = fontAscent_;
}

// Copies the file, faces, strike tables and rendered_. shift_ is kept only when the cell width is
// the same, because a shift found for one width does not fit another.
FreeTypeFont::FreeTypeFont(const FreeTypeFont& same, int cellWidth, bool shareFace)
    : path_(same.path_), rendering_(same.rendering_), rendered_(same.rendered_),
      faces_(same.faces_), used_(same.used_), file_(same.file_), pcf_(same.pcf_), sbit_(same.sbit_),
      width_(same.width_), height_(same.height_), cellWidth_(cellWidth),
      fontAscent_(same.fontAscent_), ascent_(same.ascent_),
      shift_(cellWidth == same.cellWidth_ ? same.shift_ : 0) {
    // Sharing copies owner_, so the library and face live as long as any font using them. strike_
    // is copied because Open does not run in this case.
    if (shareFace) {
        library_ = same.library_;
        face_ = same.face_;
        owner_ = same.owner_;
        strike_ = same.strike_;
        return;
    }
    // face_ is still null here, so Open opens face used_ from the shared bytes on the new library.
    const std::string name = "--font=" + path_;
    if (FT_Init_FreeType(&library_) != 0) {
        throw cli::Error(Substitute(Tr("{1}: FreeType cannot start"), {name}));
    }
    Open(name);
}

void FreeTypeFont::Open(const std::string& name) {
    // Opens face used_ only when the constructor has not already kept it open.
    if (face_ == nullptr && OpenFace(library_, *file_, used_, &face_) != 0) {
        face_ = nullptr;
        FT_Done_FreeType(library_);
        throw cli::Error(OpenFailure(name, path_));
    }
    // The destructor does not run if the constructor throws.
    const auto fail = [&](const std::string& message) {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
        throw cli::Error(message);
    };
    // Every lookup in this file maps a code point to a glyph index, so a Unicode map is required.
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
        fail(Substitute(Tr("{1}: the font has no Unicode character map"), {name}));
    }
    std::string strikes;
    // Selects the first strike whose rounded size is exactly width_ x height_. A 26.6 x_ppem of
    // 1024 is 16. Each strike passed over before that is listed for the error message.
    for (int i = 0; i < face_->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& size = face_->available_sizes[i];
        if (Rounded(size.x_ppem) == width_ && Rounded(size.y_ppem) == height_) {
            strike_ = FT_Select_Size(face_, i) == 0;
            if (strike_) {
                break;
            }
        }
        strikes +=
            (strikes.empty() ? "" : ", ") + SizeText(Rounded(size.x_ppem), Rounded(size.y_ppem));
    }
    // With no matching strike, the outlines are scaled to the cell. A bitmap-only font fails here.
    if (!strike_ && !SetPixelSizes()) {
        fail(strikes.empty()
                 ? Substitute(Tr("{1}: no outlines and no strike of {2} dots"),
                              {name, SizeText(width_, height_)})
                 : Substitute(Tr("{1}: no outlines and no strike of {2} dots (its strikes: {3})"),
                              {name, SizeText(width_, height_), strikes}));
    }
    // From here owner_ frees the library, and FT_Done_FreeType frees its faces with it. The
    // default destructor therefore releases both when the last font sharing them goes.
    owner_ = std::shared_ptr<FT_LibraryRec_>(library_,
                                             [](FT_Library library) { FT_Done_FreeType(library); });
}

FreeTypeFont::~FreeTypeFont() = default;

bool FreeTypeFont::Has(const Character& character) const {
    // Glyph index 0 is FreeType's missing glyph.
    return FT_Get_Char_Index(face_, character.codePoint) != 0;
}

bool FreeTypeFont::SetPixelSizes() {
    // Outlines can be scaled only when the face is scalable; the short-circuit skips the call
    // otherwise.
    return FT_IS_SCALABLE(face_) && FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(width_),
                                                       static_cast<FT_UInt>(height_)) == 0;
}

int FreeTypeFont::LoadFlags() const {
    // With no strike, FT_LOAD_NO_BITMAP makes FreeType ignore embedded bitmaps, so outlines are
    // always rendered.
    return HintingFlags(rendering_) | (strike_ ? 0 : FT_LOAD_NO_BITMAP);
}

int FreeTypeFont::Left(const FT_GlyphSlotRec_& slot) const {
    // Outlines are centred on their advance: with a 16-dot cell and a 14-dot advance (896), (1024
    // - 896) / 2 = 64, one dot, added to bitmap_left. A strike uses bitmap_left alone.
    return (strike_ ? 0 : Floor((cellWidth_ * 64 - slot.advance.x) / 2)) + slot.bitmap_left;
}

void FreeTypeFont::Place() {
    // The half-width font finds only its shift across, from the printable ASCII glyphs, and keeps
    // the full font's ascent_. Nothing is cached in this case.
    if (cellWidth_ != width_) {
        std::vector<Extent> across;
        for (char32_t codePoint = kFirstAscii; codePoint <= kLastAscii; ++codePoint) {
            if (const std::optional<Rendered> glyph = Direct(codePoint)) {
                if (const auto extents = InkExtents(glyph->dots, glyph->left, glyph->top)) {
                    across.push_back(extents->first);
                }
            } else if (LoadUnrendered(codePoint)) {
                if (const auto extents = LoadedExtents()) {
                    across.push_back(extents->first);
                }
            }
        }
        shift_ = CommonOffset(across, cellWidth_, 0);
        return;
    }
    // The place kept between runs is looked up by path and by PlaceDependsOn's text. A hit skips
    // measuring altogether.
    const PlaceCache cache(path_, PlaceDependsOn());
    if (const std::optional<gbcode::font::Place> kept = cache.Find()) {
        ascent_ = kept->ascent;
        shift_ = kept->shift;
        return;
    }
    constexpr std::size_t kPositions = std::size_t{kLastHzkArea} * Cp936::kPositionsPerArea;
    // Up to 32 x 32 dots, every glyph's dots stay in memory (under 8 MB), the rendering
    // of a whole font done once.
    constexpr int kMostDotsRendered = 32 * 32;
    // A 16 x 16 cell (256 dots) keeps every rendered glyph; a 40 x 40 cell (1600 dots) keeps none.
    if (width_ * height_ <= kMostDotsRendered) {
        rendered_ = std::make_shared<std::vector<std::optional<Rendered>>>(kPositions);
    }
    // Strike tables are read on one thread, as Another declines to copy such fonts.
    const std::size_t threads = pcf_ != nullptr || sbit_ != nullptr ? 1 : ThreadsFor(kPositions);
    std::vector<std::pair<std::vector<Extent>, std::vector<Extent>>> parts(threads);
    // A FreeType face is one thread's, so thread 0 uses this face and each other thread opens its
    // own. Thread t takes positions t, t + threads, t + 2 × threads, and so on. With 4 threads,
    // thread 1 takes positions 1, 5, 9, and so on. The threads share rendered_ but write distinct
    // indices.
    OnThreads(threads, [&](std::size_t t) {
        parts[t] = t == 0 ? Extents(0, threads)
                          : FreeTypeFont(*this, cellWidth_, false).Extents(t, threads);
    });
    std::vector<Extent> across;
    std::vector<Extent> down;
    for (const auto& [partAcross, partDown] : parts) {
        across.insert(across.end(), partAcross.begin(), partAcross.end());
        down.insert(down.end(), partDown.begin(), partDown.end());
    }
    // Across is fitted to the cell's width from 0, and down to the height starting from the font's
    // own ascent.
    shift_ = CommonOffset(across, cellWidth_, 0);
    ascent_ = CommonOffset(down, height_, fontAscent_);
    cache.Keep({ascent_, shift_});
}

// Each of these can change the ink FreeType produces, so a change to any of them changes the text
// given to PlaceCache.
std::string FreeTypeFont::PlaceDependsOn() const {
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library_, &major, &minor, &patch);
    const char* properties = std::getenv("FREETYPE_PROPERTIES");
    return "face " + std::to_string(used_) + "\nsize " + std::to_string(width_) + " x " +
           std::to_string(height_) + "\nbits " + std::to_string(rendering_.bits) + "\nload flags " +
           std::to_string(LoadFlags()) + "\nstrike " + (strike_ ? "1" : "0") + "\npcf " +
           (pcf_ != nullptr ? "1" : "0") + "\nFreeType " + std::to_string(major) + '.' +
           std::to_string(minor) + '.' + std::to_string(patch) + "\nFREETYPE_PROPERTIES " +
           (properties != nullptr ? properties : "") + "\ngbcode-font " + GBCODE_VERSION;
}

std::pair<std::vector<Extent>, std::vector<Extent>> FreeTypeFont::Extents(std::size_t first,
                                                                          std::size_t stride) {
    // Loaded, not rendered: a strike's bitmaps come with loading, and an outline's box
    // is set then; so the run takes little longer than one that writes every glyph.
    std::pair<std::vector<Extent>, std::vector<Extent>> extents;
    constexpr std::size_t kPositions = std::size_t{kLastHzkArea} * Cp936::kPositionsPerArea;
    for (std::size_t i = first; i < kPositions; i += stride) {
        // Maps the position to its GB2312 byte pair and then to a code point. A position whose
        // code point is 0 is skipped.
        const std::uint16_t pair = Cp936::PairOfGlyphIndex(static_cast<int>(i));
        const char32_t codePoint =
            Cp936::Gb2312Character(Cp936::LeadByte(pair), Cp936::TrailByte(pair));
        // A glyph read from the tables is measured from its dots and then moved into rendered_,
        // with no FreeType loading.
        if (std::optional<Rendered> glyph = codePoint != 0 ? Direct(codePoint) : std::nullopt) {
            if (const auto ink = InkExtents(glyph->dots, glyph->left, glyph->top)) {
                extents.first.push_back(ink->first);
                extents.second.push_back(ink->second);
            }
            if (rendered_ != nullptr) {
                (*rendered_)[i] = std::move(*glyph);
            }
            continue;
        }
        // Other glyphs are loaded without rendering, so their extents come from the slot's bitmap
        // box.
        if (codePoint == 0 || !LoadUnrendered(codePoint)) {
            continue;
        }
        if (const auto glyph = LoadedExtents()) {
            extents.first.push_back(glyph->first);
            extents.second.push_back(glyph->second);
        }
        // Rendering happens after measuring. FT_LOAD_TARGET_MODE recovers the render mode from the
        // load flags, so the dots match what Load would give.
        const FT_GlyphSlot slot = face_->glyph;
        // Rendered as loading with FT_LOAD_RENDER would; one that cannot be is loaded
        // again when it is asked for, and named then.
        if (rendered_ != nullptr &&
            FT_Render_Glyph(slot, static_cast<FT_Render_Mode>(FT_LOAD_TARGET_MODE(LoadFlags()))) ==
                0) {
            (*rendered_)[i] = Rendered{SlotBitmap(), Left(*slot), slot->bitmap_top};
        }
    }
    return extents;
}

bool FreeTypeFont::LoadUnrendered(char32_t codePoint) {
    const FT_UInt index = FT_Get_Char_Index(face_, codePoint);
    // A glyph that cannot be loaded is named when it is asked for.
    return index != 0 && FT_Load_Glyph(face_, index, LoadFlags()) == 0;
}

// The same extents as InkExtents, but taken from the slot: across from Left, and down relative to
// bitmap_top.
std::optional<std::pair<Extent, Extent>> FreeTypeFont::LoadedExtents() const {
    const FT_GlyphSlot slot = face_->glyph;
    const std::optional<InkBox> ink = LoadedInk(*slot);
    if (!ink) {
        return std::nullopt;
    }
    const int left = Left(*slot);
    return std::pair(Extent{left + ink->left, left + ink->right},
                     Extent{ink->top - slot->bitmap_top, ink->bottom - slot->bitmap_top});
}

void FreeTypeFont::Load(const Character& character) {
    const FT_UInt index = FT_Get_Char_Index(face_, character.codePoint);
    // LoadFlags plus rendering, so the slot holds dots ready for SlotBitmap.
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | LoadFlags()) != 0) {
        throw GlyphError(Tr("its glyph cannot be loaded"));
    }
}

Bitmap FreeTypeFont::SlotBitmap() const {
    // A strike may hold grey dots; they are made 8-bit grey to be read one way.
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* source = &face_->glyph->bitmap;
    if (source->pixel_mode != FT_PIXEL_MODE_MONO && source->pixel_mode != FT_PIXEL_MODE_GRAY) {
        // Pixel modes other than mono and 8-bit grey are converted to 8 bits a dot with byte
        // alignment. converted is freed on every path, including when only initialised.
        if (FT_Bitmap_Convert(library_, source, &converted, 1) != 0) {
            FT_Bitmap_Done(library_, &converted);
            throw GlyphError(Tr("its glyph cannot be loaded"));
        }
        source = &converted;
    }
    const bool mono = source->pixel_mode == FT_PIXEL_MODE_MONO;
    // Outlines rendered in grey keep their levels; a strike's dots are on or off.
    const bool levels = !mono && !strike_ && source->num_grays == 256;
    const int pitch = source->pitch;
    const int rows = static_cast<int>(source->rows);
    Bitmap bitmap(static_cast<int>(source->width), rows, rendering_.bits);
    for (int row = 0; row < rows; ++row) {
        // A negative pitch stores the rows bottom up.
        const unsigned char* line =
            source->buffer + (pitch >= 0 ? row : rows - 1 - row) * (pitch >= 0 ? pitch : -pitch);
        for (int column = 0; column < bitmap.Width(); ++column) {
            if (levels) {
                // Keeps the top bits of the level: at 4 bits, 200 gives 200 >> 4 = 12.
                bitmap.SetLevel(column, row, line[column] >> (8 - rendering_.bits));
            } else {
                // A grey dot is on at half of num_grays or more: with 256 greys, 128 is on and 127
                // is off.
                bitmap.Set(column, row,
                           mono ? (line[column / 8] >> (7 - column % 8) & 1) != 0
                                : line[column] * 2 >= source->num_grays);
            }
        }
    }
    FT_Bitmap_Done(library_, &converted);
    return bitmap;
}

PlacedGlyph FreeTypeFont::Glyph(const Character& character) {
    // Placing renders GB2312's glyphs alone, in whole cells; GBK's others and GB 18030's
    // are rendered when asked for.
    const bool gb2312 =
        !IsAscii(character) && character.pair != 0 &&
        Cp936::Gb2312Character(Cp936::LeadByte(character.pair), Cp936::TrailByte(character.pair)) ==
            character.codePoint;
    const auto index = gb2312 ? static_cast<std::size_t>(Cp936::GlyphIndex(character.pair)) : 0;
    std::optional<Rendered> loaded;
    // Loads afresh when nothing was kept, when the character is outside GB2312, or when its slot
    // is empty because placing could not render it.
    if (rendered_ == nullptr || !gb2312 || !(*rendered_)[index]) {
        loaded = Loaded(character);
    }
    const Rendered& rendered = loaded ? *loaded : *(*rendered_)[index];
    const Bitmap& drawn = rendered.dots;
    // The bitmap's top left lands at left + shift_ across and ascent_ - top down: with ascent 14
    // and top 12, it starts at row 2.
    const int x0 = rendered.left + shift_;
    const int y0 = ascent_ - rendered.top;
    PlacedGlyph glyph{Bitmap(cellWidth_, height_, rendering_.bits), {}};
    for (int row = 0; row < drawn.Height(); ++row) {
        const int y = y0 + row;
        for (int column = 0; column < drawn.Width(); ++column) {
            const int x = x0 + column;
            // Dots inside the cell keep their level. Inked dots outside it are recorded in lost
            // instead of being drawn.
            if (x >= 0 && x < cellWidth_ && y >= 0 && y < height_) {
                glyph.bitmap.SetLevel(x, y, drawn.Level(column, row));
            } else if (drawn.At(column, row)) {
                glyph.lost.Add(x, y, cellWidth_, height_);
            }
        }
    }
    return glyph;
}

FreeTypeFont::Rendered FreeTypeFont::Loaded(const Character& character) {
    // Glyphs read from the tables come first; FreeType loads only when Direct has none.
    if (std::optional<Rendered> glyph = Direct(character.codePoint)) {
        return std::move(*glyph);
    }
    Load(character);
    return {SlotBitmap(), Left(*face_->glyph), face_->glyph->bitmap_top};
}

std::optional<FreeTypeFont::Rendered> FreeTypeFont::Direct(char32_t codePoint) const {
    if (pcf_ == nullptr && sbit_ == nullptr) {
        return std::nullopt;
    }
    // Even the table readers need the charmap's index, so a character the map lacks gets nullopt.
    const FT_UInt index = FT_Get_Char_Index(face_, codePoint);
    if (index == 0) {
        return std::nullopt;
    }
    const auto rendered = [](auto glyph) -> std::optional<Rendered> {
        if (!glyph) {
            return std::nullopt;
        }
        return Rendered{std::move(glyph->dots), glyph->left, glyph->top};
    };
    // A PCF glyph is found by code point, and an sfnt strike's by glyph index.
    return pcf_ != nullptr ? rendered(pcf_->Find(codePoint, rendering_.bits))
                           : rendered(sbit_->Find(index, rendering_.bits));
}

DrawnGlyph FreeTypeFont::Drawn(const Character& character) {
    if (strike_) {
        const Rendered glyph = Loaded(character);
        // A strike's glyph is drawn on the cell's width, 16 sixteenths a dot.
        return InkOf(glyph.dots, glyph.left, glyph.top, cellWidth_ * 16);
    }
    Load(character);
    const FT_GlyphSlot slot = face_->glyph;
    // 16.16 fixed point to 16ths, halves up.
    const int advance16 =
        strike_ ? cellWidth_ * 16 : static_cast<int>((slot->linearHoriAdvance + 2048) >> 12);
    // Uses bitmap_left alone, with no centring and no shift_, so the glyph is drawn from its
    // origin.
    return InkOf(SlotBitmap(), slot->bitmap_left, slot->bitmap_top, advance16);
}

} // namespace gbcode::font
