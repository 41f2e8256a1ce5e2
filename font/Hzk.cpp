#include "font/Hzk.h"

#include "core/Cp936.h"
#include "font/Error.h"
#include "font/Layout.h"

namespace gbcode::font {

namespace {

constexpr int kGlyphsPerArea = 94;

} // namespace

HzkFile::HzkFile(std::istream& in, const std::string& name, int width, int height, int firstArea)
    : in_(in), name_(name), width_(width), height_(height), firstArea_(firstArea),
      bytes_(GlyphBytes(width, height, Scan::kRows)) {
    in_.seekg(0, std::ios::end);
    const std::streamoff size = in_.tellg();
    if (!in_ || size < 0) {
        throw Error(name_ + ": cannot be read");
    }
    const auto bytes = static_cast<std::uint64_t>(size);
    const std::uint64_t glyphBytes = bytes_.size();
    const auto mostGlyphs = static_cast<std::uint64_t>((94 - firstArea + 1) * kGlyphsPerArea);
    const std::string dots = std::to_string(width) + " x " + std::to_string(height);
    if (bytes == 0 || bytes % glyphBytes != 0 || bytes / glyphBytes > mostGlyphs) {
        throw Error(name_ + ": " + std::to_string(bytes) + " bytes, expected a whole number of " +
                    dots + " glyphs of " + std::to_string(glyphBytes) + " bytes, 1 to " +
                    std::to_string(mostGlyphs) + " of them from area " + std::to_string(firstArea));
    }
    glyphs_ = bytes / glyphBytes;
}

bool HzkFile::Has(const Character& character) const {
    const int index = Cp936::GlyphIndex(character.pair, firstArea_);
    return index >= 0 && static_cast<std::uint64_t>(index) < glyphs_;
}

Bitmap HzkFile::Glyph(const Character& character) {
    const auto index = static_cast<std::uint64_t>(Cp936::GlyphIndex(character.pair, firstArea_));
    in_.seekg(static_cast<std::streamoff>(index * bytes_.size()));
    in_.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    if (!in_) {
        throw Error(name_ + ": cannot be read");
    }
    return Unpack(bytes_, width_, height_, Layout{});
}

} // namespace gbcode::font
