/*
 * Finds the faces in a font file through FreeType and picks the one a run draws. ListFaces opens
 * each face index from the file's bytes in memory, learning the count from face 0's num_faces, and
 * Describe turns each face's names, OS/2 code page bits and name records into a Face. Choose
 * matches --face by index or by name, or with none given follows ByDefault's order. FacesOf and
 * OpenFailure turn failures into cli::Error messages.
 */
#include "font/sources/Faces.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "core/LatinCase.h"
#include "font/sources/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

namespace gbcode::font {

namespace {

// The Windows language IDs of Chinese as written in the PRC and in Singapore.
constexpr FT_UShort kChinesePrc = 0x0804;
constexpr FT_UShort kChineseSingapore = 0x1004;
// Bit 18 of ulCodePageRange1: code page 936, GB2312.
constexpr FT_ULong kGb2312CodePage = 1ul << 18;

// One readable Microsoft-platform name record in PRC or Singapore Chinese is enough; records
// FreeType cannot read are skipped.
bool HasSimplifiedChineseNames(FT_Face face) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) == 0 && name.platform_id == TT_PLATFORM_MICROSOFT &&
            (name.language_id == kChinesePrc || name.language_id == kChineseSingapore)) {
            return true;
        }
    }
    return false;
}

bool NamedSimplified(std::string_view family) {
    for (const std::string_view word : {" SC", " CN", " GB"}) {
        // The family must be longer than the suffix, so "Noto Sans CJK SC" counts but a family of
        // just " SC" does not; the match is case-sensitive.
        if (family.size() > word.size() && family.ends_with(word)) {
            return true;
        }
    }
    return false;
}

// Only one to four ASCII digits read as an index, so the value stays at most 9999: "03" gives 3,
// while "12345" or "2a" are taken as names.
std::optional<int> IndexOf(std::string_view text) {
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

// The first simplified face wins; otherwise a GB2312 face is taken only when it is the sole one,
// so two such faces give nullptr.
const Face* ByDefault(std::span<const Face> faces) {
    const auto simplified =
        std::find_if(faces.begin(), faces.end(), [](const Face& face) { return face.simplified; });
    if (simplified != faces.end()) {
        return &*simplified;
    }
    const auto gb2312 =
        std::count_if(faces.begin(), faces.end(), [](const Face& face) { return face.gb2312; });
    if (gb2312 == 1) {
        return &*std::find_if(faces.begin(), faces.end(),
                              [](const Face& face) { return face.gb2312; });
    }
    return nullptr;
}

} // namespace

int OpenFace(FT_Library library, const FontFile& file, int index, FT_Face* face) {
    const std::span<const unsigned char> bytes = file.Bytes();
    return FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index,
                              face);
}

std::vector<Face> ListFaces(FT_Library library, const FontFile& file, FT_Face* first) {
    std::vector<Face> faces;
    // count starts at 1 so that face 0 is opened, then becomes its num_faces; a failed open stops
    // the loop, keeping the faces listed before it.
    for (int index = 0, count = 1; index < count; ++index) {
        FT_Face face = nullptr;
        if (OpenFace(library, file, index, &face) != 0) {
            break;
        }
        count = static_cast<int>(face->num_faces);
        faces.push_back(Describe(face, index));
        // Face 0 stays open only when the caller asked for it; every other face is closed at once.
        if (index == 0 && first != nullptr) {
            *first = face;
        } else {
            FT_Done_Face(face);
        }
    }
    return faces;
}

std::vector<Face> FacesOf(const std::string& path) {
    const std::string name = "--font=" + path;
    const std::shared_ptr<const FontFile> file = FontFile::Open(path);
    if (file == nullptr) {
        throw cli::Error(OpenFailure(name, path));
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw cli::Error(cli::Substitute(cli::Tr("{1}: FreeType cannot start"), {name}));
    }
    // No face is asked to stay open here, so the library can be closed right after listing.
    std::vector<Face> faces = ListFaces(library, *file);
    FT_Done_FreeType(library);
    if (faces.empty()) {
        throw cli::Error(OpenFailure(name, path));
    }
    return faces;
}

std::string OpenFailure(const std::string& name, const std::string& path) {
    // A file that opens is readable but not a font FreeType takes; otherwise fopen's errno names
    // the reason.
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return cli::Substitute(cli::Tr("{1}: not a font FreeType can read"), {name});
    }
    return cli::Substitute(cli::Tr("{1}: cannot be read: {2}"), {name, std::strerror(errno)});
}

Face Describe(FT_Face face, int index) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // An OS/2 table whose version reads 0xFFFF is not trusted for the code page bit; simplified
    // starts false and is set below.
    Face described{index, face->family_name != nullptr ? face->family_name : "",
                   face->style_name != nullptr ? face->style_name : "", false,
                   os2 != nullptr && os2->version != 0xFFFF &&
                       (os2->ulCodePageRange1 & kGb2312CodePage) != 0};
    described.simplified = HasSimplifiedChineseNames(face) || NamedSimplified(described.family);
    return described;
}

const Face& Choose(std::span<const Face> faces, std::string_view wanted, std::string_view option) {
    if (wanted.empty()) {
        const Face* found = ByDefault(faces);
        return found != nullptr ? *found : faces.front();
    }
    // An all-digit wanted is compared only with indices, never names; names match
    // case-insensitively, by family alone or by family and style.
    const std::optional<int> index = IndexOf(wanted);
    for (const Face& face : faces) {
        if (index ? face.index == *index
                  : LatinCase::ToUpper(face.family) == LatinCase::ToUpper(wanted) ||
                        LatinCase::ToUpper(face.Name()) == LatinCase::ToUpper(wanted)) {
            return face;
        }
    }
    throw cli::Error(cli::Substitute(cli::Tr("{1}: no such face; the font's faces: {2}"),
                                     {option, Listed(faces, ", ")}));
}

bool FellBack(std::span<const Face> faces, std::string_view wanted) {
    // A file with a single face never counts as falling back, nor does a face asked for by --face.
    return wanted.empty() && faces.size() > 1 && ByDefault(faces) == nullptr;
}

std::string Listed(std::span<const Face> faces, std::string_view separator) {
    std::string text;
    for (const Face& face : faces) {
        // The separator goes before each face but index 0, giving "0 A Regular, 1 B Bold".
        text += (face.index == 0 ? "" : std::string(separator)) + std::to_string(face.index) + ' ' +
                face.Name();
    }
    return text;
}

} // namespace gbcode::font
