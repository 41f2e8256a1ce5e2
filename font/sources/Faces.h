#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// The faces of a font collection (a .ttc file holds several, such as Noto Sans CJK's
// Japanese, Korean and Chinese forms of the same characters) and the one a run draws.
namespace gbcode::font {

class FontFile;

struct Face {
    int index;
    // "Noto Sans CJK SC" and "Regular".
    std::string family;
    std::string style;
    // Its names are in Chinese as written in the PRC or Singapore, or its family is
    // named SC, CN or GB: a face drawn for simplified Chinese.
    bool simplified;
    // The OS/2 table's code page bit of GB2312 (Chinese, simplified) is set.
    bool gb2312;

    std::string Name() const { return family + ' ' + style; }
};

// What a face FreeType opened tells of itself, index its place in its file.
Face Describe(FT_FaceRec_* face, int index);

// Opens face index of a font file's bytes: FreeType's error, 0 when it could.
int OpenFace(FT_LibraryRec_* library, const FontFile& file, int index, FT_FaceRec_** face);

// Each face of a font file's bytes; none when FreeType cannot open them. With first, face
// 0 is left open there (nullptr when it could not be opened), for the caller to draw or
// close: opening some fonts reads all their metrics.
std::vector<Face> ListFaces(FT_LibraryRec_* library, const FontFile& file,
                            FT_FaceRec_** first = nullptr);

// The faces of the font file at path, for --list-faces. Throws cli::Error naming it when
// FreeType cannot open it.
std::vector<Face> FacesOf(const std::string& path);

// Why FreeType could not open the file at path, which the argument name gave: most often
// it is no file one can read at all.
std::string OpenFailure(const std::string& name, const std::string& path);

// The face of faces that --face=WANTED names (its index, its family, or its family and
// style); with WANTED empty, the first face meant for simplified Chinese, else the one
// face whose GB2312 code page bit alone is set, else face 0. Throws cli::Error listing
// the faces on one line when none is named so; option is the argument messages quote.
const Face& Choose(std::span<const Face> faces, std::string_view wanted, std::string_view option);

// Whether Choose takes face 0 for want of a face meant for simplified Chinese among several.
bool FellBack(std::span<const Face> faces, std::string_view wanted);

// "0 Noto Sans CJK JP Regular" for each face, between each two the separator.
std::string Listed(std::span<const Face> faces, std::string_view separator);

} // namespace gbcode::font
