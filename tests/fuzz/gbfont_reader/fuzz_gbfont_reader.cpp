// Fuzz target: gbfont.h, the C reader of gbcode-font's flash images, on any bytes as an
// image (the committed corpus: images the program wrote, of this format and the ones
// before, glyphs in cells and coded, and damaged ones), and on the same bytes with their
// CRC-32s made again by zlib, so that the fields behind the checks are explored too.
//
// The reader must never ask the callback for a byte beyond the size it was opened
// with, nor crash. An image it opens has its index and Unicode table strictly in
// order, and, of versions 2 and 3, the CRC-32s of its header, index and Unicode table
// (and places and model) those zlib computes; gbfont_check says OK exactly when the
// glyphs' is. A glyph in a cell it finds must be the image's own bytes for that code: by
// the index or by the code's position, and a code the index holds must be found (a coded
// one may be refused as damaged; the decoder has a target of its own). One bit of an image it
// opens, chosen by the input, flipped: in the header, the index, the Unicode table or their checks
// the image is refused; in the glyphs or their check gbfont_check refuses it; elsewhere it reads as
// before. UTF-8 lookups of the input's tail report how many bytes they took, at least one of any
// text.
#include "FuzzCheck.h"

#define GBFONT_STATIC
#include "font/reader/gbfont.h"

#include <zlib.h>

#include <algorithm>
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
    const bool coded = (font.flags & GBFONT_CODED) != 0;
    gbfont_status status = gbfont_glyph_by_code(&font, code, glyph.data(), glyph.size());
    Require(
        status == GBFONT_OK || status == GBFONT_NOT_FOUND || (coded && status == GBFONT_BAD_IMAGE),
        [&] { return "glyph of " + std::to_string(code) + ": status " + std::to_string(status); });
    // A coded glyph refused as damaged was found all the same.
    status = status == GBFONT_BAD_IMAGE ? GBFONT_OK : status;
    const auto glyphAt = [&](std::uint32_t index) {
        return coded ||
               std::memcmp(glyph.data(), image.data + font.glyphs_offset + index * font.glyph_bytes,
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
    for (std::uint32_t i = 0; i < font.glyph_count; ++i) {
        if (LittleEndian(image.data + font.index_offset + 2 * i, 2) == code) {
            held = true;
            matched = matched || (status == GBFONT_OK && glyphAt(i));
        }
    }
    Require(status != GBFONT_OK || matched,
            [&] { return "a glyph not of " + std::to_string(code); });
    Require(held == (status == GBFONT_OK),
            [&] { return "the index and code " + std::to_string(code); });
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint64_t offset,
                  std::uint64_t length) {
    if (offset > size || length > size - offset) {
        return 0;
    }
    return static_cast<std::uint32_t>(crc32(0, data + offset, static_cast<uInt>(length)));
}

// Each entry's first two bytes above those of the one before.
bool InOrder(const std::uint8_t* part, std::uint32_t entries, int entrySize) {
    for (std::uint32_t i = 1; i < entries; ++i) {
        if (LittleEndian(part + entrySize * i, 2) <= LittleEndian(part + entrySize * (i - 1), 2)) {
            return false;
        }
    }
    return true;
}

// The header's bytes, and where its CRC-32 lies, by the version.
std::uint32_t HeaderSize(std::uint32_t version) {
    return version == 1 ? 32 : version == 2 ? 40 : GBFONT_IMAGE_HEADER_SIZE;
}

struct Parts {
    std::uint64_t indexLength;
    std::uint64_t glyphsLength;
    std::uint64_t unicodeLength;
    std::uint32_t checks;
    std::uint64_t placesLength;
    std::uint64_t modelLength;
};

// The places' bytes of a coded image of count glyphs.
std::uint64_t PlacesLength(std::uint32_t flags, std::uint32_t count) {
    return (flags & GBFONT_CODED) == 0
               ? 0
               : 4u * ((count + GBFONT_GROUP - 1) / GBFONT_GROUP) +
                     ((flags & GBFONT_LONG_RECORDS) != 0 ? 2u : 1u) * std::uint64_t{count};
}

Parts PartsOf(const gbfont& font, const std::uint8_t* data) {
    const bool coded = (font.flags & GBFONT_CODED) != 0;
    return {(font.flags & GBFONT_POSITIONS) != 0 ? 0u : 2u * font.glyph_count,
            font.glyphs_length,
            std::uint64_t{font.unicode_entries} * GBFONT_UNICODE_ENTRY_SIZE,
            font.version == 1 ? 0 : LittleEndian(data + 32, 4),
            PlacesLength(font.flags, font.glyph_count),
            coded ? GBFONT_MODEL_SIZE : 0u};
}

// The image's checks as zlib computes them, and gbfont_check's word on the glyphs.
void CheckChecks(const gbfont& font, const std::uint8_t* data, std::size_t size) {
    const Parts parts = PartsOf(font, data);
    Require(InOrder(data + font.index_offset, static_cast<std::uint32_t>(parts.indexLength / 2), 2),
            [] { return "an index out of order opened"; });
    Require(InOrder(data + font.unicode_offset, font.unicode_entries, GBFONT_UNICODE_ENTRY_SIZE),
            [] { return "a Unicode table out of order opened"; });
    const gbfont_status checked = gbfont_check(&font);
    if (font.version == 1) {
        Require(checked == GBFONT_NO_CHECKS, [] { return "a check of an image of version 1"; });
        return;
    }
    const std::uint8_t* checks = data + parts.checks;
    const std::uint32_t header = HeaderSize(font.version) - 4;
    Require(
        LittleEndian(data + header, 4) == Crc(data, size, 0, header) &&
            LittleEndian(checks, 4) == Crc(data, size, font.index_offset, parts.indexLength) &&
            LittleEndian(checks + 8, 4) ==
                Crc(data, size, font.unicode_offset, parts.unicodeLength) &&
            (font.version == 2 || (LittleEndian(checks + 12, 4) ==
                                       Crc(data, size, font.places_offset, parts.placesLength) &&
                                   LittleEndian(checks + 16, 4) ==
                                       Crc(data, size, font.model_offset, parts.modelLength))),
        [] { return "an image opened whose CRC-32s are not zlib's"; });
    const bool glyphsMatch =
        LittleEndian(checks + 4, 4) == Crc(data, size, font.glyphs_offset, parts.glyphsLength);
    Require(checked == (glyphsMatch ? GBFONT_OK : GBFONT_BAD_IMAGE),
            [&] { return "gbfont_check: status " + std::to_string(checked); });
}

// One bit of an image that opened flipped, the bit chosen by the image's bytes.
void CheckFlip(const gbfont& font, const std::uint8_t* data, std::size_t size,
               std::uint32_t openedSize) {
    if (font.version == 1 || gbfont_check(&font) != GBFONT_OK) {
        return;
    }
    std::vector<std::uint8_t> flipped(data, data + size);
    const std::uint64_t bit = Crc(data, size, 0, size) % (std::uint64_t{openedSize} * 8);
    const std::uint32_t at = static_cast<std::uint32_t>(bit / 8);
    flipped[at] ^= static_cast<std::uint8_t>(1u << bit % 8);
    const Parts parts = PartsOf(font, data);
    const auto in = [&](std::uint64_t offset, std::uint64_t length) {
        return at >= offset && at < offset + length;
    };
    const bool opens =
        !(in(0, HeaderSize(font.version)) || in(font.index_offset, parts.indexLength) ||
          in(font.unicode_offset, parts.unicodeLength) || in(parts.checks, 4) ||
          in(parts.checks + 8, 4) ||
          (font.version != 2 &&
           (in(parts.checks + 12, 8) || in(font.places_offset, parts.placesLength) ||
            in(font.model_offset, parts.modelLength))));
    const bool checks = !(in(font.glyphs_offset, parts.glyphsLength) || in(parts.checks + 4, 4));
    const Image image{flipped.data(), openedSize};
    gbfont damaged;
    const gbfont_status opened =
        gbfont_open(&damaged, Read, const_cast<Image*>(&image), image.size);
    Require(opened == (opens ? GBFONT_OK : GBFONT_BAD_IMAGE), [&] {
        return "bit " + std::to_string(bit) + " flipped: open status " + std::to_string(opened);
    });
    if (opened == GBFONT_OK) {
        const gbfont_status checked = gbfont_check(&damaged);
        Require(checked == (checks ? GBFONT_OK : GBFONT_BAD_IMAGE), [&] {
            return "bit " + std::to_string(bit) + " flipped: check status " +
                   std::to_string(checked);
        });
    }
}

void CheckImage(const std::uint8_t* data, std::size_t size) {
    const Image image{data, static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX))};
    gbfont font;
    std::memset(&font, 0xA5, sizeof font);
    const gbfont untouched = font;
    const gbfont_status opened = gbfont_open(&font, Read, const_cast<Image*>(&image), image.size);
    Require(opened == GBFONT_OK || opened == GBFONT_BAD_IMAGE,
            [&] { return "open: status " + std::to_string(opened); });
    if (opened != GBFONT_OK) {
        Require(std::memcmp(&font, &untouched, sizeof font) == 0,
                [] { return "*font written by an open that failed"; });
        return;
    }
    CheckChecks(font, data, size);
    CheckFlip(font, data, size, image.size);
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

// The input with its CRC-32s made again where its header says they lie, as far as the
// input holds them: the header's last, after the checks of the index, glyphs and table
// (and, of version 3, places and model).
std::vector<std::uint8_t> Refreshed(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image(data, data + size);
    const std::uint32_t version = size < 6 ? 0 : LittleEndian(data + 4, 2);
    if ((version != 2 && version != GBFONT_IMAGE_VERSION) || size < HeaderSize(version)) {
        return image;
    }
    const auto put = [&](std::uint64_t at, std::uint32_t value) {
        if (at <= size && size - at >= 4) {
            for (int i = 0; i < 4; ++i) {
                image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
        }
    };
    const std::uint32_t count = LittleEndian(data + 14, 2);
    const std::uint32_t checks = LittleEndian(data + 32, 4);
    put(checks, (data[9] & GBFONT_POSITIONS) != 0
                    ? 0
                    : Crc(image.data(), size, LittleEndian(data + 16, 4), 2u * count));
    put(std::uint64_t{checks} + 4,
        Crc(image.data(), size, LittleEndian(data + 20, 4),
            version == 2 ? std::uint64_t{count} * LittleEndian(data + 12, 2)
                         : LittleEndian(data + 44, 4)));
    put(std::uint64_t{checks} + 8,
        Crc(image.data(), size, LittleEndian(data + 24, 4),
            std::uint64_t{LittleEndian(data + 28, 4)} * GBFONT_UNICODE_ENTRY_SIZE));
    if (version == GBFONT_IMAGE_VERSION) {
        const bool coded = (data[9] & GBFONT_CODED) != 0;
        put(std::uint64_t{checks} + 12,
            Crc(image.data(), size, LittleEndian(data + 36, 4), PlacesLength(data[9], count)));
        put(std::uint64_t{checks} + 16,
            Crc(image.data(), size, LittleEndian(data + 40, 4), coded ? GBFONT_MODEL_SIZE : 0));
    }
    const std::uint32_t header = HeaderSize(version) - 4;
    put(header, Crc(image.data(), size, 0, header));
    return image;
}

void Check(const std::uint8_t* data, std::size_t size) {
    CheckImage(data, size);
    const std::vector<std::uint8_t> refreshed = Refreshed(data, size);
    CheckImage(refreshed.data(), refreshed.size());
}

} // namespace
} // namespace gbcode::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gbcode::fuzz::Check(data, size);
    return 0;
}
