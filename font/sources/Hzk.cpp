#include "font/sources/Hzk.h"

#include "cli/Error.h"
#include "cli/Localisation.h"
#include "core/Cp936.h"
#include "font/glyphs/Layout.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

namespace gbcode::font {

std::optional<HzkShape> KnownHzkShape(std::uint64_t bytes, std::optional<int> width,
                                      std::optional<int> height, std::optional<int> firstArea) {
    constexpr std::array kKnown = {HzkShape{12, 12, 1},  HzkShape{14, 14, 1},  HzkShape{16, 16, 1},
                                   HzkShape{24, 24, 16}, HzkShape{32, 32, 16}, HzkShape{40, 40, 16},
                                   HzkShape{48, 48, 16}};
    std::optional<HzkShape> fits;
    for (const HzkShape& known : kKnown) {
        const auto whole = static_cast<std::uint64_t>(kLastHzkArea - known.firstArea + 1) *
                           Cp936::kPositionsPerArea *
                           GlyphBytes(known.width, known.height, Layout{});
        if (whole == bytes && width.value_or(known.width) == known.width &&
            height.value_or(known.height) == known.height &&
            firstArea.value_or(known.firstArea) == known.firstArea) {
            if (fits) {
                return std::nullopt;
            }
            fits = known;
        }
    }
    return fits;
}

HzkFile::HzkFile(std::istream& in, const std::string& name, int width, int height, int firstArea,
                 const Layout& layout)
    : in_(in), name_(name), width_(width), height_(height),
      firstArea_(firstArea), layout_{.scan = layout.scan,
                                     .bitOrder = layout.bitOrder,
                                     .invert = false},
      bytes_(GlyphBytes(width, height, layout_)) {
    in_.seekg(0, std::ios::end);
    const std::streamoff size = in_.tellg();
    if (!in_ || size < 0) {
        throw cli::Error(cli::Substitute(cli::Tr("{1}: cannot be read"), {name_}));
    }
    const auto bytes = static_cast<std::uint64_t>(size);
    const std::uint64_t glyphBytes = bytes_.size();
    const auto mostGlyphs =
        static_cast<std::uint64_t>((Cp936::kAreas - firstArea + 1) * Cp936::kPositionsPerArea);
    if (bytes == 0 || bytes % glyphBytes != 0 || bytes / glyphBytes > mostGlyphs) {
        throw cli::Error(cli::Substitute(
            cli::Tr("{1}: {2} bytes, expected a whole number of {3} x {4} glyphs of {5} bytes, "
                    "1 to {6} of them from area {7}"),
            {name_, std::to_string(bytes), std::to_string(width), std::to_string(height),
             std::to_string(glyphBytes), std::to_string(mostGlyphs), std::to_string(firstArea)}));
    }
    glyphs_ = bytes / glyphBytes;
}

bool HzkFile::Has(const Character& character) const {
    // A file in GB2312 order has GB2312's characters alone; its empty places, none.
    if (character.pair == 0 || character.codePoint == 0 ||
        Cp936::Gb2312Character(Cp936::LeadByte(character.pair), Cp936::TrailByte(character.pair)) !=
            character.codePoint) {
        return false;
    }
    const int index = Cp936::GlyphIndex(character.pair, firstArea_);
    return index >= 0 && static_cast<std::uint64_t>(index) < glyphs_;
}

PlacedGlyph HzkFile::Glyph(const Character& character) {
    const auto index = static_cast<std::uint64_t>(Cp936::GlyphIndex(character.pair, firstArea_));
    in_.seekg(static_cast<std::streamoff>(index * bytes_.size()));
    in_.read(reinterpret_cast<char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    if (!in_) {
        throw cli::Error(cli::Substitute(cli::Tr("{1}: cannot be read"), {name_}));
    }
    return {Unpack(bytes_, width_, height_, layout_), {}};
}

AscFile::AscFile(const std::string& path, const std::string& name, int width, int height,
                 const Layout& layout)
    : name_(name), width_(width),
      height_(height), layout_{.scan = layout.scan, .bitOrder = layout.bitOrder, .invert = false} {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw cli::Error(
            cli::Substitute(cli::Tr("{1}: cannot be read: {2}"), {name_, std::strerror(errno)}));
    }
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw cli::Error(cli::Substitute(cli::Tr("{1}: cannot be read"), {name_}));
    }
    const std::size_t glyphBytes = GlyphBytes(width, height, layout_);
    if (bytes_.size() != 128 * glyphBytes && bytes_.size() != 256 * glyphBytes) {
        throw cli::Error(cli::Substitute(
            cli::Tr("{1}: {2} bytes, expected 128 or 256 glyphs of {3} x {4} dots, {5} bytes "
                    "each"),
            {name_, std::to_string(bytes_.size()), std::to_string(width), std::to_string(height),
             std::to_string(glyphBytes)}));
    }
}

bool AscFile::Has(const Character& character) const {
    return IsAscii(character);
}

PlacedGlyph AscFile::Glyph(const Character& character) {
    const std::size_t glyphBytes = GlyphBytes(width_, height_, layout_);
    return {Unpack(std::span(bytes_).subspan(character.pair * glyphBytes, glyphBytes), width_,
                   height_, layout_),
            {}};
}

} // namespace gbcode::font
