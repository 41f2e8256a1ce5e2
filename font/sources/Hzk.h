#pragma once

#include "font/glyphs/GlyphSource.h"
#include "font/glyphs/Layout.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace gbcode::font {

// HZK files end with area 87, the last that holds characters of GB2312.
inline constexpr int kLastHzkArea = 87;

// Not in an HZK or ASC file: 1 row in 8 is taken to lie below the baseline.
inline int HzkAscent(int height) {
    return height - height / 8;
}

// The size of the glyphs of an HZK file, and the area it starts with.
struct HzkShape {
    int width;
    int height;
    int firstArea;

    bool operator==(const HzkShape&) const = default;
};

// The known HZK file, whole to area 87, that is bytes long and of the size (width and
// height) and first area given, those not given being any: HZK12, HZK14 and HZK16
// from area 01, the files of 24, 32, 40 and 48 dots from area 16. None when no known
// file or more than one fits.
std::optional<HzkShape> KnownHzkShape(std::uint64_t bytes, std::optional<int> width,
                                      std::optional<int> height, std::optional<int> firstArea);

// A file of glyphs in GB2312 order, as HZK16 is: 94 glyphs an area from firstArea on,
// each glyph scanned as layout says (as HZK16: its rows of dots, each row padded to whole
// bytes, the first dot of a byte in its highest bit). Glyphs are read one at a time as
// they are asked for.
class HzkFile : public GlyphSource {
public:
    // Checks the size of the file: a whole number of glyphs, at least one, at most as
    // many as areas firstArea-94 hold. Throws cli::Error naming the file (name) otherwise.
    HzkFile(std::istream& in, const std::string& name, int width, int height, int firstArea,
            const Layout& layout = {});

    bool Has(const Character& character) const override;
    PlacedGlyph Glyph(const Character& character) override;
    int Ascent() const override { return HzkAscent(height_); }

    // The glyphs the file holds.
    std::uint64_t GlyphCount() const { return glyphs_; }

private:
    std::istream& in_;
    std::string name_;
    int width_;
    int height_;
    int firstArea_;
    Layout layout_;
    std::uint64_t glyphs_ = 0;
    std::vector<unsigned char> bytes_; // one glyph's
};

// The glyphs of an ASC file that gbcode-font writes: one for each byte.
inline constexpr std::size_t kAscFileGlyphs = 256;

// The name of the ASC file of glyphs height dots high, as ASC16 beside HZK16.
inline std::string AscFileName(int height) {
    return "ASC" + std::to_string(height);
}

// A file of ASCII glyphs, as ASC16 beside HZK16 is: a glyph for each byte from 0, 128
// or 256 of them, each scanned as layout says. Its printable characters are read.
class AscFile : public GlyphSource {
public:
    // Throws cli::Error naming the file (name) when it cannot be read or holds neither
    // 128 nor 256 glyphs.
    AscFile(const std::string& path, const std::string& name, int width, int height,
            const Layout& layout);

    bool Has(const Character& character) const override;
    PlacedGlyph Glyph(const Character& character) override;
    int Ascent() const override { return HzkAscent(height_); }

private:
    std::string name_;
    int width_;
    int height_;
    Layout layout_;
    std::vector<unsigned char> bytes_; // the whole file's
};

} // namespace gbcode::font
