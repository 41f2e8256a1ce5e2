// Fuzz target: the decoder of gbfont.h's coded glyphs (gbcode-font --format=image
// --compress) on any records and any model. The input makes an image that opens: its first
// bytes the cell's width and height (1 to 64), its layout (with the records' lengths of
// 1 or 2 bytes) and its glyph count, then the
// model's 2304 probabilities, then each record as a byte of its length and its bytes; the
// target writes the header, the index, the places and the checks around them.
//
// Every glyph must decode into exactly its cell's bytes, never beyond, the same twice, with
// GBFONT_OK or GBFONT_BAD_IMAGE (a box beyond the cell); the reader never asks for a byte
// beyond the image. A glyph decoded has no lit dot outside the box gbfont_box_by_code
// gives, and that box lies in the cell.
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
    std::string bytes;
};

int Read(void* context, std::uint32_t offset, std::uint8_t* buffer, std::size_t length) {
    const auto& image = static_cast<const Image*>(context)->bytes;
    Require(offset <= image.size() && length <= image.size() - offset, [&] {
        return "read of " + std::to_string(length) + " bytes at " + std::to_string(offset) +
               " beyond the image's " + std::to_string(image.size());
    });
    std::memcpy(buffer, image.data() + offset, length);
    return 0;
}

void Append(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

std::uint32_t Crc(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The input's byte at, 0 past its end.
std::uint8_t At(const std::uint8_t* data, std::size_t size, std::size_t at) {
    return at < size ? data[at] : 0;
}

Image ImageOf(const std::uint8_t* data, std::size_t size) {
    const unsigned width = At(data, size, 0) % 64 + 1;
    const unsigned height = At(data, size, 1) % 64 + 1;
    const unsigned layout = At(data, size, 2);
    const unsigned scan = layout % 3;
    const unsigned flags =
        scan | (layout & (GBFONT_LSB_FIRST | GBFONT_INVERTED | GBFONT_LONG_RECORDS)) | GBFONT_CODED;
    const int lengthBytes = (flags & GBFONT_LONG_RECORDS) != 0 ? 2 : 1;
    const unsigned count = At(data, size, 3) % 40 + 1;
    const unsigned bytesPerGlyph =
        scan == GBFONT_SCAN_ROWS ? (width + 7) / 8 * height : (height + 7) / 8 * width;
    std::string model;
    for (std::size_t i = 0; i < GBFONT_MODEL_SIZE; ++i) {
        model += static_cast<char>(4 + i < size ? data[4 + i] : 128);
    }
    std::string records;
    std::string lengths;
    std::string places;
    std::size_t at = 4 + GBFONT_MODEL_SIZE;
    for (unsigned i = 0; i < count; ++i) {
        if (i % GBFONT_GROUP == 0) {
            Append(places, static_cast<std::uint32_t>(records.size()), 4);
        }
        const std::size_t length =
            std::min<std::size_t>(At(data, size, at), at < size ? size - at - 1 : 0);
        records.append(reinterpret_cast<const char*>(data) + std::min(at + 1, size), length);
        Append(lengths, static_cast<std::uint32_t>(length), lengthBytes);
        at += 1 + length;
    }
    places += lengths;
    std::string index;
    for (unsigned i = 0; i < count; ++i) {
        Append(index, 0xB0A1 + i, 2);
    }
    const std::uint32_t glyphs = GBFONT_IMAGE_HEADER_SIZE;
    const auto indexAt = static_cast<std::uint32_t>(glyphs + records.size());
    const auto placesAt = static_cast<std::uint32_t>(indexAt + index.size());
    const auto modelAt = static_cast<std::uint32_t>(placesAt + places.size());
    const auto checksAt = static_cast<std::uint32_t>(modelAt + model.size());
    std::string header = "GBFT";
    Append(header, GBFONT_IMAGE_VERSION, 2);
    Append(header, width, 1);
    Append(header, height, 1);
    Append(header, 1, 1);
    Append(header, flags, 1);
    Append(header, 1, 1);
    Append(header, height, 1);
    Append(header, bytesPerGlyph, 2);
    Append(header, count, 2);
    Append(header, indexAt, 4);
    Append(header, glyphs, 4);
    Append(header, 0, 4);
    Append(header, 0, 4);
    Append(header, checksAt, 4);
    Append(header, placesAt, 4);
    Append(header, modelAt, 4);
    Append(header, static_cast<std::uint32_t>(records.size()), 4);
    Append(header, Crc(header), 4);
    std::string checks;
    for (const std::uint32_t crc : {Crc(index), Crc(records), 0u, Crc(places), Crc(model)}) {
        Append(checks, crc, 4);
    }
    return {header + records + index + places + model + checks};
}

} // namespace
} // namespace gbcode::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gbcode::fuzz;
    Image image = ImageOf(data, size);
    gbfont font;
    const gbfont_status opened =
        gbfont_open(&font, Read, &image, static_cast<std::uint32_t>(image.bytes.size()));
    Require(opened == GBFONT_OK,
            [&] { return "the image made does not open: " + std::to_string(opened); });
    constexpr std::size_t kGuard = 16;
    for (unsigned i = 0; i < font.glyph_count; ++i) {
        const auto code = static_cast<std::uint16_t>(0xB0A1 + i);
        std::vector<std::uint8_t> glyph(font.glyph_bytes + kGuard, 0xA5);
        std::vector<std::uint8_t> again(font.glyph_bytes + kGuard, 0x5A);
        const gbfont_status status =
            gbfont_glyph_by_code(&font, code, glyph.data(), font.glyph_bytes);
        Require(status == GBFONT_OK || status == GBFONT_BAD_IMAGE, [&] {
            return "glyph " + std::to_string(i) + ": status " + std::to_string(status);
        });
        Require(std::count(glyph.end() - kGuard, glyph.end(), 0xA5) == kGuard,
                [&] { return "glyph " + std::to_string(i) + " decoded beyond its cell"; });
        Require(gbfont_glyph_by_code(&font, code, again.data(), font.glyph_bytes) == status &&
                    (status != GBFONT_OK ||
                     std::equal(glyph.begin(), glyph.end() - kGuard, again.begin())),
                [&] { return "glyph " + std::to_string(i) + " decoded twice differently"; });
        gbfont_box box;
        const gbfont_status boxed = gbfont_box_by_code(&font, code, &box, nullptr, 0);
        Require(boxed == status, [&] { return "glyph " + std::to_string(i) + ": box status"; });
        if (status != GBFONT_OK) {
            continue;
        }
        Require(box.x + box.width <= font.width && box.y + box.height <= font.height,
                [&] { return "glyph " + std::to_string(i) + ": a box beyond the cell"; });
        for (unsigned y = 0; y < font.height; ++y) {
            for (unsigned x = 0; x < font.width; ++x) {
                const bool inside =
                    x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                Require(inside || gbfont_dot(&font, glyph.data(), x, y) == 0, [&] {
                    return "glyph " + std::to_string(i) + ": a dot lit outside its box";
                });
            }
        }
    }
    return 0;
}
