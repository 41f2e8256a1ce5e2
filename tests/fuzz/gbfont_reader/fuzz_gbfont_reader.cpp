// Fuzz target: gbfont.h, the C reader of gbcode-font's flash images, on any bytes as an
// image (the committed corpus: images the program wrote, and damaged ones).
//
// The reader must never ask the callback for a byte beyond the size it was opened
// with, nor crash. Of an image it opens, a glyph it finds must be the image's own bytes
// for that code: by the index (any entry of the code) or by the code's position. A
// sorted index holding the code must give it. UTF-8 lookups of the input's tail report
// how many bytes they took, at least one of any text.
#include "FuzzCheck.h"

#include "font/reader/gbfont.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gbcode::fuzz {
namespace {

struct Image {
    const std::uint8_t* data;
    std::uint32_t size;
};

int Read(void* context, std::uint32_t offset, std::uint8_t* buffer, std::size_t length) {
    const auto& image = *static_cast<const Image*>(context);
    Require(offset <= image.size && length <= image.size - offset, [&] {
        return "read of " + std::to_string(length) + " bytes at " + std::to_string(offset) +
               " beyond the image's " + std::to_string(image.size);
    });
    std::memcpy(buffer, image.data + offset, length);
    return 0;
}

std::uint32_t LittleEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

void CheckGlyph(const gbfont& font, const Image& image, std::uint16_t code) {
    std::vector<std::uint8_t> glyph(font.glyph_bytes + 1u);
    const gbfont_status status = gbfont_glyph_by_code(&font, code, glyph.data(), glyph.size());
    Require(status == GBFONT_OK || status == GBFONT_NOT_FOUND, [&] {
        return "glyph of " + std::to_string(code) + ": status " + std::to_string(status);
    });
    const auto glyphAt = [&](std::uint32_t index) {
        return std::memcmp(glyph.data(), image.data + font.glyphs_offset + index * font.glyph_bytes,
                           font.glyph_bytes) == 0;
    };
    if ((font.flags & GBFONT_POSITIONS) != 0) {
        const int area = (code >> 8) - 0xA0;
        const int position = (code & 0xFF) - 0xA0;
        const int areas = font.glyph_count / GBFONT_POSITIONS_PER_AREA;
        const bool inside = area >= font.first_area && area < font.first_area + areas &&
                            position >= 1 && position <= 94;
        Require((status == GBFONT_OK) == inside,
                [&] { return "position " + std::to_string(code); });
        if (inside) {
            Require(
                glyphAt(static_cast<std::uint32_t>((area - font.first_area) * 94 + position - 1)),
                [&] { return "glyph of position " + std::to_string(code); });
        }
        return;
    }
    bool held = false;
    bool matched = false;
    bool sorted = true;
    for (std::uint32_t i = 0; i < font.glyph_count; ++i) {
        const std::uint32_t entry = LittleEndian(image.data + font.index_offset + 2 * i, 2);
        sorted = sorted &&
                 (i == 0 || LittleEndian(image.data + font.index_offset + 2 * (i - 1), 2) <= entry);
        if (entry == code) {
            held = true;
            matched = matched || (status == GBFONT_OK && glyphAt(i));
        }
    }
    Require(status != GBFONT_OK || matched,
            [&] { return "a glyph not of " + std::to_string(code); });
    Require(!sorted || held == (status == GBFONT_OK),
            [&] { return "the sorted index and code " + std::to_string(code); });
}

void Check(const std::uint8_t* data, std::size_t size) {
    const Image image{data, static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX))};
    gbfont font;
    const gbfont_status opened = gbfont_open(&font, Read, const_cast<Image*>(&image), image.size);
    Require(opened == GBFONT_OK || opened == GBFONT_BAD_IMAGE,
            [&] { return "open: status " + std::to_string(opened); });
    if (opened != GBFONT_OK) {
        return;
    }
    // The codes of the index's first entries, and some of every kind.
    std::vector<std::uint16_t> codes = {0x0000, 0x0041, 0xA1A1, 0xB0A1, 0xD7F9, 0xF7FE, 0xFFFF};
    if ((font.flags & GBFONT_POSITIONS) == 0) {
        for (std::uint32_t i = 0; i < font.glyph_count && i < 16; ++i) {
            codes.push_back(
                static_cast<std::uint16_t>(LittleEndian(data + font.index_offset + 2 * i, 2)));
        }
    }
    for (const std::uint16_t code : codes) {
        CheckGlyph(font, image, code);
    }
    std::uint8_t small[1];
    Require(font.glyph_bytes <= 1 ||
                gbfont_glyph_by_code(&font, 0xB0A1, small, sizeof small) == GBFONT_BUFFER_TOO_SMALL,
            [] { return "a buffer too small taken"; });
    // The tail of the input as text, a character at a time.
    const std::size_t tail = size < 16 ? 0 : size - 16;
    const char* text = reinterpret_cast<const char*>(data + tail);
    std::size_t length = size - tail;
    std::vector<std::uint8_t> glyph(font.glyph_bytes);
    while (length > 0) {
        std::size_t used = 0;
        gbfont_glyph_by_utf8(&font, text, length, &used, glyph.data(), glyph.size());
        Require(used >= 1 && used <= length,
                [&] { return "UTF-8: " + std::to_string(used) + " bytes used"; });
        text += used;
        length -= used;
    }
}

} // namespace
} // namespace gbcode::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gbcode::fuzz::Check(data, size);
    return 0;
}
