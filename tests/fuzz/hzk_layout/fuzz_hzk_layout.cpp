// Fuzz target: gbcode-font's HZK reader and layout packing on any file bytes, glyph
// size, first area and layout.
//
// The input's first four bytes choose the width and height (8-64), the first area
// (1-87) and the layout (scan, bit order, invert); the rest is the file. A file of a
// size the reader refuses must raise its error, nothing else. Of a file it takes,
// every glyph (up to a bound) is read: it must be the file's bytes, padding aside,
// and packing it in the layout and unpacking it again must give it back.
#include "FuzzCheck.h"

#include "cli/Error.h"
#include "core/Cp936.h"
#include "font/glyphs/Layout.h"
#include "font/sources/Hzk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gbcode::fuzz {
namespace {

using font::Bitmap;
using font::Layout;

constexpr std::size_t kMostGlyphsRead = 64;

Layout LayoutOf(std::uint8_t byte) {
    return Layout{.scan = static_cast<font::Scan>(byte % 3),
                  .bitOrder = (byte & 4) != 0 ? font::BitOrder::kLsb : font::BitOrder::kMsb,
                  .invert = (byte & 8) != 0};
}

void Check(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return;
    }
    const int width = 8 + data[0] % 57;
    const int height = 8 + data[1] % 57;
    const int firstArea = 1 + data[2] % 87;
    const Layout layout = LayoutOf(data[3]);
    const std::string file(reinterpret_cast<const char*>(data + 4), size - 4);
    std::istringstream in(file);
    std::unique_ptr<font::HzkFile> hzk;
    try {
        hzk = std::make_unique<font::HzkFile>(in, "fuzz", width, height, firstArea);
    } catch (const cli::Error&) {
        return;
    }
    const std::size_t glyphBytes = font::GlyphBytes(width, height, font::Layout{});
    Require(file.size() % glyphBytes == 0 && hzk->GlyphCount() == file.size() / glyphBytes,
            [&] { return "a file of " + std::to_string(file.size()) + " bytes was taken"; });

    std::vector<unsigned char> packed(font::GlyphBytes(width, height, layout));
    std::vector<unsigned char> rows(glyphBytes);
    for (std::size_t i = 0; i < std::min<std::uint64_t>(hzk->GlyphCount(), kMostGlyphsRead); ++i) {
        const int area = firstArea + static_cast<int>(i / 94);
        const auto pair = static_cast<std::uint16_t>((0xA0 + area) << 8 | (0xA1 + i % 94));
        // The file has the glyphs of GB2312's characters; its others are read by place.
        const font::Character character{
            Cp936::Gb2312Character(Cp936::LeadByte(pair), Cp936::TrailByte(pair)), pair};
        Require(hzk->Has(character) == (character.codePoint != 0) &&
                    Cp936::GlyphIndex(pair, firstArea) == static_cast<int>(i),
                [&] { return "glyph " + std::to_string(i) + " is not in the file"; });
        const Bitmap bitmap = hzk->Glyph(character).bitmap;

        font::Pack(bitmap, Layout{}, rows);
        const std::string_view original(file.data() + i * glyphBytes, glyphBytes);
        for (std::size_t byte = 0; byte < glyphBytes; ++byte) {
            // The padding bits of a row's last byte are the file's, not the glyph's.
            const int padding = (byte + 1) % ((width + 7) / 8) == 0 ? (8 - width % 8) % 8 : 0;
            const auto mask = static_cast<unsigned char>(0xFF << padding);
            Require(((rows[byte] ^ static_cast<unsigned char>(original[byte])) & mask) == 0,
                    [&] { return "glyph " + std::to_string(i) + " differs from the file"; });
        }

        font::Pack(bitmap, layout, packed);
        Require(font::Unpack(packed, width, height, layout) == bitmap, [&] {
            return "glyph " + std::to_string(i) + " is not unpacked from its layout as packed";
        });
    }
}

} // namespace
} // namespace gbcode::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gbcode::fuzz::Check(data, size);
    return 0;
}
