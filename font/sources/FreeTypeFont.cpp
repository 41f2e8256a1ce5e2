#include "font/sources/FreeTypeFont.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "core/Cp936.h"
#include "font/sources/Hzk.h"
#include "font/sources/Threads.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace gbcode::font {

namespace {

// 26.6 fixed point, FreeType's unit of sizes and positions, to whole dots.
int Floor(FT_Pos value) {
    return static_cast<int>(value >= 0 ? value / 64 : -((-value + 63) / 64));
}
int Rounded(FT_Pos value) {
    return Floor(value + 32);
}

using cli::Substitute;
using cli::Tr;

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// Why FreeType could not open a file: most often it is no file one can read at all.
std::string OpenFailure(const std::string& name, const std::string& path) {
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return Substitute(Tr("{1}: not a font FreeType can read"), {name});
    }
    return Substitute(Tr("{1}: cannot be read: {2}"), {name, std::strerror(errno)});
}

// FreeType gives a strike of a TrueType or OpenType font the ascender of the outlines
// scaled to its size; the glyphs of the strike are drawn to the strike's own, which its
// record in the EBLC (or CBLC) table holds.
std::optional<int> StrikeAscender(FT_Face face, int width, int height) {
    constexpr FT_ULong kHeaderBytes = 8;
    constexpr FT_ULong kRecordBytes = 48;
    for (const FT_ULong tag : {FT_MAKE_TAG('E', 'B', 'L', 'C'), FT_MAKE_TAG('C', 'B', 'L', 'C')}) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length < kHeaderBytes) {
            continue;
        }
        std::vector<FT_Byte> table(length);
        if (FT_Load_Sfnt_Table(face, tag, 0, table.data(), &length) != 0) {
            continue;
        }
        const FT_ULong sizes = FT_ULong{table[4]} << 24 | FT_ULong{table[5]} << 16 |
                               FT_ULong{table[6]} << 8 | table[7];
        for (FT_ULong i = 0; i < sizes && kHeaderBytes + (i + 1) * kRecordBytes <= length; ++i) {
            // The record's horizontal line metrics start at byte 16, ppemX and ppemY are at 44.
            const FT_Byte* record = table.data() + kHeaderBytes + i * kRecordBytes;
            if (record[44] == width && record[45] == height) {
                return static_cast<signed char>(record[16]);
            }
        }
    }
    return std::nullopt;
}

// A gzip-compressed file (as X11's PCF fonts are), decompressed; nullopt for any other.
// FreeType reads such a file through a stream that starts again from the beginning on
// every step back, and glyphs in GB2312 order are far from the file's order: seconds
// for a font where the whole file in memory takes milliseconds.
std::optional<std::vector<FT_Byte>> Decompressed(const std::string& path) {
    unsigned char magic[2] = {};
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        const std::size_t read = std::fread(magic, 1, sizeof magic, file);
        std::fclose(file);
        if (read != sizeof magic || magic[0] != 0x1F || magic[1] != 0x8B) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    const gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<FT_Byte> bytes;
    constexpr unsigned kPiece = 1 << 20;
    for (int read = 0;;) {
        bytes.resize(bytes.size() + kPiece);
        read = gzread(file, bytes.data() + bytes.size() - kPiece, kPiece);
        if (read < 0) {
            gzclose(file);
            return std::nullopt;
        }
        bytes.resize(bytes.size() - kPiece + static_cast<unsigned>(read));
        if (read == 0) {
            break;
        }
    }
    gzclose(file);
    return bytes;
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
        const int y = pitch >= 0 ? row : rows - 1 - row;
        const unsigned char* line = bitmap.buffer + row * (pitch >= 0 ? pitch : -pitch);
        for (int column = 0; column < width; ++column) {
            if ((line[column / 8] >> (7 - column % 8) & 1) == 0) {
                continue;
            }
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

// Face index of the file at path, or of its decompressed bytes when there are any.
FT_Error OpenFace(FT_Library library, const std::vector<FT_Byte>& data, const std::string& path,
                  int index, FT_Face* face) {
    return data.empty() ? FT_New_Face(library, path.c_str(), index, face)
                        : FT_New_Memory_Face(library, data.data(),
                                             static_cast<FT_Long>(data.size()), index, face);
}

// Each face of the file; none when FreeType cannot open it.
std::vector<Face> ListFaces(FT_Library library, const std::vector<FT_Byte>& data,
                            const std::string& path) {
    std::vector<Face> faces;
    for (int index = 0, count = 1; index < count; ++index) {
        FT_Face face = nullptr;
        if (OpenFace(library, data, path, index, &face) != 0) {
            break;
        }
        count = static_cast<int>(face->num_faces);
        faces.push_back(Describe(face, index));
        FT_Done_Face(face);
    }
    return faces;
}

// The load flags of a rendering: FreeType's monochrome mode at 1 bit a dot, its grey one
// (the light one where the hinting is light) at more.
FT_Int32 HintingFlags(const Rendering& rendering) {
    const bool mono = rendering.bits == 1;
    const Hinting hinting = rendering.hinting.value_or(mono ? Hinting::kNormal : Hinting::kLight);
    FT_Int32 flags =
        mono ? FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME
             : (hinting == Hinting::kLight ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL);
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

std::vector<Face> FreeTypeFont::FacesOf(const std::string& path) {
    const std::string name = "--font=" + path;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw cli::Error(Substitute(Tr("{1}: FreeType cannot start"), {name}));
    }
    const std::vector<FT_Byte> data = Decompressed(path).value_or(std::vector<FT_Byte>{});
    std::vector<Face> faces = ListFaces(library, data, path);
    FT_Done_FreeType(library);
    if (faces.empty()) {
        throw cli::Error(OpenFailure(name, path));
    }
    return faces;
}

std::unique_ptr<GlyphSource> FreeTypeFont::Another() const {
    return std::unique_ptr<GlyphSource>(new FreeTypeFont(path_, width_, height_, Same(), this));
}

std::unique_ptr<FreeTypeFont> FreeTypeFont::HalfWidth() const {
    std::unique_ptr<FreeTypeFont> half(new FreeTypeFont(path_, width_, height_, Same(), this));
    half->cellWidth_ = width_ / 2;
    if (rendering_.inCells) {
        std::vector<Extent> across;
        for (char32_t codePoint = kFirstAscii; codePoint <= kLastAscii; ++codePoint) {
            if (half->LoadUnrendered(codePoint)) {
                if (const auto extents = half->LoadedExtents()) {
                    across.push_back(extents->first);
                }
            }
        }
        half->shift_ = CommonOffset(across, half->cellWidth_, 0);
    }
    return half;
}

FreeTypeFont::FreeTypeFont(const std::string& path, int width, int height,
                           const Rendering& rendering)
    : FreeTypeFont(path, width, height, rendering, nullptr) {}

FreeTypeFont::FreeTypeFont(const std::string& path, int width, int height,
                           const Rendering& rendering, const FreeTypeFont* placed)
    : path_(path), rendering_(rendering), width_(width), height_(height),
      cellWidth_(placed != nullptr ? placed->cellWidth_ : width) {
    const std::string name = "--font=" + path;
    if (FT_Init_FreeType(&library_) != 0) {
        throw cli::Error(Substitute(Tr("{1}: FreeType cannot start"), {name}));
    }
    if (placed != nullptr) {
        data_ = placed->data_;
        rendered_ = placed->rendered_;
    } else if (std::optional<std::vector<FT_Byte>> bytes = Decompressed(path)) {
        data_ = std::make_shared<const std::vector<FT_Byte>>(std::move(*bytes));
    }
    try {
        faces_ = placed != nullptr ? placed->faces_ : ListFaces(library_, Data(), path);
        if (faces_.empty()) {
            throw cli::Error(OpenFailure(name, path));
        }
        used_ = Choose(faces_, rendering.face, "--face=" + rendering.face).index;
    } catch (const cli::Error&) {
        FT_Done_FreeType(library_);
        throw;
    }
    if (OpenFace(library_, Data(), path, used_, &face_) != 0) {
        face_ = nullptr;
        FT_Done_FreeType(library_);
        throw cli::Error(OpenFailure(name, path));
    }
    // From here on the destructor does not run if the constructor throws.
    const auto fail = [&](const std::string& message) {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
        throw cli::Error(message);
    };
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
        fail(Substitute(Tr("{1}: the font has no Unicode character map"), {name}));
    }
    std::string strikes;
    for (int i = 0; i < face_->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& size = face_->available_sizes[i];
        if (Rounded(size.x_ppem) == width && Rounded(size.y_ppem) == height) {
            strike_ = FT_Select_Size(face_, i) == 0;
            if (strike_) {
                break;
            }
        }
        strikes +=
            (strikes.empty() ? "" : ", ") + SizeText(Rounded(size.x_ppem), Rounded(size.y_ppem));
    }
    if (placed != nullptr && (strike_ || SetPixelSizes())) {
        // Placing reads every glyph: the same places.
        ascent_ = placed->ascent_;
        shift_ = placed->shift_;
        return;
    }
    if (strike_) {
        // PCF and BDF fonts have their ascent here.
        Place(
            StrikeAscender(face_, width, height).value_or(Rounded(face_->size->metrics.ascender)));
        return;
    }
    if (!SetPixelSizes()) {
        fail(strikes.empty()
                 ? Substitute(Tr("{1}: no outlines and no strike of {2} dots"),
                              {name, SizeText(width, height)})
                 : Substitute(Tr("{1}: no outlines and no strike of {2} dots (its strikes: {3})"),
                              {name, SizeText(width, height), strikes}));
    }
    // The font's own baseline: the ascender and descender centred on the cell.
    const FT_Size_Metrics& metrics = face_->size->metrics;
    const FT_Pos ascender = FT_MulFix(face_->ascender, metrics.y_scale);
    const FT_Pos descender = FT_MulFix(face_->descender, metrics.y_scale);
    Place(Rounded((height * 64 - (ascender - descender)) / 2 + ascender));
}

FreeTypeFont::~FreeTypeFont() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

bool FreeTypeFont::Has(const Character& character) const {
    return FT_Get_Char_Index(face_, character.codePoint) != 0;
}

const std::vector<unsigned char>& FreeTypeFont::Data() const {
    static const std::vector<unsigned char> none;
    return data_ != nullptr ? *data_ : none;
}

bool FreeTypeFont::SetPixelSizes() {
    return FT_IS_SCALABLE(face_) && FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(width_),
                                                       static_cast<FT_UInt>(height_)) == 0;
}

int FreeTypeFont::LoadFlags() const {
    return HintingFlags(rendering_) | (strike_ ? 0 : FT_LOAD_NO_BITMAP);
}

int FreeTypeFont::Left(const FT_GlyphSlotRec_& slot) const {
    return (strike_ ? 0 : Floor((cellWidth_ * 64 - slot.advance.x) / 2)) + slot.bitmap_left;
}

void FreeTypeFont::Place(int fontAscent) {
    ascent_ = fontAscent;
    if (!rendering_.inCells) {
        return;
    }
    constexpr std::size_t kPositions = std::size_t{kLastHzkArea} * Cp936::kPositionsPerArea;
    // Up to 32 x 32 dots, every glyph's dots stay in memory (under 8 MB), the rendering
    // of a whole font done once.
    constexpr int kMostDotsRendered = 32 * 32;
    if (width_ * height_ <= kMostDotsRendered) {
        rendered_ = std::make_shared<std::vector<std::optional<Rendered>>>(kPositions);
    }
    const std::size_t threads = ThreadsFor(kPositions);
    std::vector<std::pair<std::vector<Extent>, std::vector<Extent>>> parts(threads);
    OnThreads(threads, [&](std::size_t t) {
        parts[t] = t == 0 ? Extents(0, threads)
                          : FreeTypeFont(path_, width_, height_, Same(), this).Extents(t, threads);
    });
    std::vector<Extent> across;
    std::vector<Extent> down;
    for (const auto& [partAcross, partDown] : parts) {
        across.insert(across.end(), partAcross.begin(), partAcross.end());
        down.insert(down.end(), partDown.begin(), partDown.end());
    }
    shift_ = CommonOffset(across, cellWidth_, 0);
    ascent_ = CommonOffset(down, height_, fontAscent);
}

std::pair<std::vector<Extent>, std::vector<Extent>> FreeTypeFont::Extents(std::size_t first,
                                                                          std::size_t stride) {
    // Loaded, not rendered: a strike's bitmaps come with loading, and an outline's box
    // is set then; so the run takes little longer than one that writes every glyph.
    std::pair<std::vector<Extent>, std::vector<Extent>> extents;
    constexpr std::size_t kPositions = std::size_t{kLastHzkArea} * Cp936::kPositionsPerArea;
    for (std::size_t i = first; i < kPositions; i += stride) {
        const std::uint16_t pair = Cp936::PairOfGlyphIndex(static_cast<int>(i));
        const char32_t codePoint =
            Cp936::Gb2312Character(Cp936::LeadByte(pair), Cp936::TrailByte(pair));
        if (codePoint == 0 || !LoadUnrendered(codePoint)) {
            continue;
        }
        if (const auto glyph = LoadedExtents()) {
            extents.first.push_back(glyph->first);
            extents.second.push_back(glyph->second);
        }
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

Rendering FreeTypeFont::Same() const {
    Rendering same = rendering_;
    same.face = std::to_string(used_);
    return same;
}

void FreeTypeFont::Load(const Character& character) {
    const FT_UInt index = FT_Get_Char_Index(face_, character.codePoint);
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
                bitmap.SetLevel(column, row, line[column] >> (8 - rendering_.bits));
            } else {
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
    const auto index = static_cast<std::size_t>(Cp936::GlyphIndex(character.pair));
    // Placing renders GB2312's glyphs alone, in whole cells.
    std::optional<Rendered> loaded;
    if (rendered_ == nullptr || IsAscii(character) || !(*rendered_)[index]) {
        Load(character);
        loaded = Rendered{SlotBitmap(), Left(*face_->glyph), face_->glyph->bitmap_top};
    }
    const Rendered& rendered = loaded ? *loaded : *(*rendered_)[index];
    const Bitmap& drawn = rendered.dots;
    const int x0 = rendered.left + shift_;
    const int y0 = ascent_ - rendered.top;
    PlacedGlyph glyph{Bitmap(cellWidth_, height_, rendering_.bits), {}};
    for (int row = 0; row < drawn.Height(); ++row) {
        const int y = y0 + row;
        for (int column = 0; column < drawn.Width(); ++column) {
            const int x = x0 + column;
            if (x >= 0 && x < cellWidth_ && y >= 0 && y < height_) {
                glyph.bitmap.SetLevel(x, y, drawn.Level(column, row));
            } else if (drawn.At(column, row)) {
                glyph.lost.Add(x, y, cellWidth_, height_);
            }
        }
    }
    return glyph;
}

DrawnGlyph FreeTypeFont::Drawn(const Character& character) {
    Load(character);
    const FT_GlyphSlot slot = face_->glyph;
    // 16.16 fixed point to 16ths, halves up.
    const int advance16 =
        strike_ ? cellWidth_ * 16 : static_cast<int>((slot->linearHoriAdvance + 2048) >> 12);
    return InkOf(SlotBitmap(), slot->bitmap_left, slot->bitmap_top, advance16);
}

} // namespace gbcode::font
